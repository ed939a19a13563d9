/*
 * Turns the tool lines of the settings file into menu items and starts the chosen program. read()
 * splits a value into menu text and program name, looks the program up and stores its path by
 * slot, while the item list holds just the slots that have one. runTool() uses the stored path, so
 * read() has to come first; until then the slots are empty and lead to the not-found box.
 */
#include "quor/app/forms/ToolsMenuTable.h"

#include <cstring>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace quor {

namespace {

// strtok's rule: skip leading delimiters, take up to the next one; `pos` moves past it.
std::optional<std::string> nextToken(const std::string& text, std::size_t& pos,
                                     const char* delimiters) {
  const std::size_t start = text.find_first_not_of(delimiters, pos);
  if (start == std::string::npos) {
    pos = text.size();
    return std::nullopt;
  }
  std::size_t end = text.find_first_of(delimiters, start);
  if (end == std::string::npos) end = text.size();
  pos = end < text.size() ? end + 1 : end;
  return text.substr(start, end - start);
}

void infoBox(platform::MessageOwner owner, const std::string& caption, const std::string& text) {
  platform::showMessage(owner, caption, text, platform::MessageIcon::None,
                        platform::MessageButtons::Ok, true);
}

}  // namespace

void ToolsMenuTable::read(
    const std::string& startDirectory, platform::MessageOwner owner,
    const std::function<std::optional<std::string>(const std::string&)>& findProgram) {
  programs_ = {};
  items_.clear();
  const std::string settings = platform::joinPath(startDirectory, "quordata/quor.ini");
  bool unreadableShown = false;
  for (int slot = 0; slot < Slots; ++slot) {
    const std::string key = "ToolsMenuItem" + std::to_string(slot);
    // The default "ERROR" marks a missing key, which is reported once however many of the ten are
    // absent.
    const std::string value =
        platform::readProfileString("DynamicToolsMenu", key, "ERROR", 256, settings);
    if (value == "ERROR") {
      // A settings file without the key leaves the slot free; the designer goes on.
      if (!unreadableShown) infoBox(owner, "info", "Could not read quordata/quor.ini file.");
      unreadableShown = true;
      continue;
    }
    std::size_t pos = 0;
    // "Calculator,calc -x" gives the text "Calculator" and the name "calc"; the second call also
    // stops at blanks, so arguments are dropped. Leading commas are skipped, so ",calc" gives the
    // text "calc" and no program.
    const std::optional<std::string> text = nextToken(value, pos, ",");
    if (!text || *text == "ERROR") {
      infoBox(owner, "info", "Tools Menu Error in quor.ini file.  " + key);
      continue;
    }
    if (*text == "unused") continue;
    const std::optional<std::string> name = nextToken(value, pos, ", ");
    if (!name) continue;
    const std::optional<std::string> path =
        findProgram ? findProgram(*name) : platform::findOnPath(*name);
    if (!path || path->empty()) continue;
    // Paths keep their slot numbers while items close up: with slots 0 and 3 in use, the two items
    // carry commands 32808 and 32811.
    programs_[slot] = *path;
    items_.push_back({slot, FirstCommand + slot, *text});
  }
}

void ToolsMenuTable::runTool(int index, const std::string& startDirectory,
                             platform::MessageOwner owner, const ToolStarter& start) const {
  // The range is tested first because array indexing does not check it. Slots that read() skipped
  // are empty and leave here too, which makes front() below valid.
  if (index < 0 || index >= Slots || programs_[index].empty()) {
    infoBox(owner, "Tool Product Information",
            "Tool not found.  This optional tool has not been installed.\n"
            "Information on this tool is available on the Corvane Web Site:\n"
            "https://www.corvane.example/tools");
    return;
  }
  const std::string& program = programs_[index];
  // An absolute path runs in our working directory; any other from the start directory.
  std::string path;
  std::optional<std::string> directory;
  if (program.front() == '/') {
    path = program;
  } else {
    path = startDirectory + "/" + program;
    directory = startDirectory;
  }
  const bool started = start ? start(path, directory) : platform::startDetached(path, directory);
  if (!started) infoBox(owner, "Tool Execution Error", path + " not found.");
}

}  // namespace quor
