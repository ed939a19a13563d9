/*
 * Lists the module libraries below the library root and the modules inside the chosen one, and
 * hands the user's pick back to the caller. init() finds the libraries and fills the module list,
 * selectLibrary() refills it, selectEntry() marks a module and accept() copies the choice into the
 * result. Filling reads the .amm files line by line and collects the names to show and, apart from
 * them, the finished blocks with their dates. init() has to run first, since the later steps index
 * the lists it builds. The library name and the result belong to the caller and must outlive the
 * form.
 */
#include "quor/app/forms/SelectIPmoduleForm.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/lineReader.h"
#include "platform/paths.h"
#include "quor/model/circuit/ipmoduleLibrary.h"

namespace quor {

namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// The names in a folder, "." and ".." left out; nothing when it cannot be listed (errno says why).
bool listFolder(const std::string& folder, std::vector<std::string>& names) {
  // After a failed opendir the pointer is null, so closedir is not run and errno still holds the
  // reason for the caller.
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return false;
  while (const dirent* item = ::readdir(dir.get())) {
    const std::string name = item->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return true;
}

bool isFolder(const std::string& path) {
  // stat follows links, so a link to a folder counts as a folder.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Exactly ".amm" as the last four characters: the library lists only what the designer places.
bool isModuleFile(const std::string& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".amm") == 0;
}

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // tolower needs a value in the unsigned char range; a negative char from a non-ASCII name
    // would be undefined behaviour.
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos) break;
    std::size_t end = line.find_first_of(" \t", i);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

}  // namespace

bool lessIgnoringCase(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  // Comparing both ways tells names equal but for case from greater ones. Such pairs fall through
  // to the plain comparison, so "Ab" comes before "ab" whatever order the folder gave them.
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) < lower(y); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) { return lower(x) < lower(y); });
  if (less || greater) return less;
  return a < b;
}

SelectIPmoduleForm::SelectIPmoduleForm(std::string startDirectory, std::string& library,
                                       SelectIPmoduleResult& result)
    : startDirectory_(std::move(startDirectory)), library_(library), result_(result) {}

void SelectIPmoduleForm::init() {
  const std::string root = ipmoduleLibraryRoot(startDirectory_);
  libraries_.clear();
  std::vector<std::string> names;
  // A root that cannot be listed leaves the names empty and ends in the same box as a root without
  // libraries.
  listFolder(root, names);
  bool corvane = false;
  for (const std::string& name : names) {
    const std::string folder = platform::joinPath(root, name);
    if (!isFolder(folder)) continue;
    std::vector<std::string> files;
    // One name ending in .amm is enough to make the folder a library; the file is not opened here.
    if (!listFolder(folder, files) || std::none_of(files.begin(), files.end(), isModuleFile))
      continue;
    // Held back from the sort so that it can go in front, as index 0 and the default when the
    // caller names no library.
    if (name == "Corvane A")
      corvane = true;
    else
      libraries_.push_back(name);
  }
  std::sort(libraries_.begin(), libraries_.end(), lessIgnoringCase);
  if (corvane) libraries_.insert(libraries_.begin(), "Corvane A");

  if (libraries_.empty()) {
    platform::showMessage(owner_, "PROBLEM",
                          "No circuit IPmodule library files (*.lib) found\nin " + root,
                          platform::MessageIcon::None, platform::MessageButtons::Ok, true);
    return;
  }
  // Filled in before the search, because an empty prefix would match any name. The caller sees
  // this value at once, without accept().
  if (library_.empty()) library_ = libraries_.front();
  selectedLibrary_ = 0;
  // The match is by prefix and the first hit wins: "corvane a" fits both "Corvane A" and "Corvane
  // AB" and takes the first. Without a hit the selection stays at 0.
  const auto found = std::find_if(libraries_.begin(), libraries_.end(), [&](const auto& name) {
    return startsWithIgnoringCase(name, library_);
  });
  if (found == libraries_.end()) {
    platform::showMessage(owner_, "PROBLEM", "Cannot find " + library_ + " file",
                          platform::MessageIcon::None, platform::MessageButtons::Ok, true);
  } else {
    selectedLibrary_ = static_cast<int>(found - libraries_.begin());
  }
  fillModuleList(platform::joinPath(root, libraries_[selectedLibrary_]));
}

void SelectIPmoduleForm::selectLibrary(int index) {
  if (index < 0 || index >= static_cast<int>(libraries_.size())) return;
  selectedLibrary_ = index;
  entryText_.clear();
  fillModuleList(platform::joinPath(ipmoduleLibraryRoot(startDirectory_), libraries_[index]));
  notesEnabled_ = false;
}

void SelectIPmoduleForm::fillModuleList(const std::string& folder) {
  shown_.clear();
  closed_.clear();
  // An index into the old list means nothing now; -1 makes accept() refuse until an entry is
  // picked.
  selectedEntry_ = -1;
  title_ = Caption;
  std::vector<std::string> names;
  if (!listFolder(folder, names)) {
    platform::showMessage(owner_, "Error", std::strerror(errno),
                          platform::MessageIcon::Information);
    return;
  }
  // readdir promises no order, so this fixes the order in which files are read and boxes for
  // unreadable ones appear.
  std::sort(names.begin(), names.end(), lessIgnoringCase);
  for (const std::string& name : names) {
    if (isModuleFile(name)) readModuleHeaders(platform::joinPath(folder, name), name);
  }
  std::sort(shown_.begin(), shown_.end(), lessIgnoringCase);
}

void SelectIPmoduleForm::readModuleHeaders(const std::string& path, const std::string& fileName) {
  platform::LineReader reader(path, 256);
  if (!reader.isOpen()) {
    platform::showMessage(owner_, "Problem", "Cannot open IPmodule:  " + path,
                          platform::MessageIcon::None, platform::MessageButtons::Ok, true);
    return;
  }
  const std::string base = fileName.substr(0, fileName.size() - 4);
  std::string date;
  std::string entry;
  platform::TextLine line;
  bool tail = false;  // the rest of an over-long line is no line of its own
  while (reader.next(line)) {
    // The previous piece decides: one that follows an over-long piece is skipped, and if it is
    // over-long itself, so is the next.
    const bool wasTail = tail;
    tail = line.overlong;
    if (wasTail) continue;
    const std::vector<std::string> words = tokens(line.text);
    if (words.empty()) continue;
    const std::string& keyword = words.front();
    if (keyword == "MACRO:" || keyword == "IPMODULE:") {
      std::string name;
      // Joining with single blanks evens out the spacing: "MACRO:   Low   Pass   Filter" in
      // two.amm is shown as "(two) Low Pass Filter".
      for (std::size_t i = 1; i < words.size(); ++i) name += (i > 1 ? " " : "") + words[i];
      entry = "(" + base + ") " + name;
      shown_.push_back(entry);
    } else if (keyword == "DATE:") {
      // For "DATE:   2024-01-05 rev B", at is 5 and start is 8, which leaves "2024-01-05 rev B".
      // Blanks alone after the colon give an empty date; nothing at all keeps the earlier value.
      const std::size_t at = line.text.find("DATE:") + 5;
      const std::size_t start = line.text.find_first_not_of(' ', at);
      if (at < line.text.size()) date = start == std::string::npos ? "" : line.text.substr(start);
    } else if (keyword == "ENDMACRO:" || keyword == "ENDIPMODULE:") {
      // The pair is stored at the end line, so a block without one is listed but has no date.
      // Clearing the date keeps it out of the next block.
      closed_.emplace_back(entry, date);
      date.clear();
    }
  }
}

void SelectIPmoduleForm::selectEntry(int index) {
  if (index < 0 || index >= static_cast<int>(shown_.size())) return;
  selectedEntry_ = index;
  entryText_ = shown_[index];
  // shown_ is sorted while closed_ keeps the reading order, so they are matched by text and not by
  // index. Of two blocks with the same text, the first one's date is used.
  const auto closed = std::find_if(closed_.begin(), closed_.end(),
                                   [&](const auto& block) { return block.first == entryText_; });
  const std::string date = closed == closed_.end() ? "" : closed->second;
  title_ =
      date.empty() ? std::string(Caption) : std::string(Caption) + " - (Macro date:  " + date + ")";
  notesEnabled_ = true;
}

bool SelectIPmoduleForm::accept() {
  if (selectedEntry_ < 0) {
    platform::showMessage(owner_, "info", "Select a subcircuit or Cancel",
                          platform::MessageIcon::None, platform::MessageButtons::Ok, true);
    return false;
  }
  result_.library = libraries_[selectedLibrary_];
  result_.entry = shown_[selectedEntry_];
  return true;
}

}  // namespace quor
