#pragma once
// The rules of the Select IPmodule dialog without its widgets: the libraries below the library
// root, the IPmodules of the chosen library read from the headers of its .amm files, the title
// with the chosen IPmodule's date, and OK.

#include <string>
#include <vector>

#include "platform/messages.h"
#include "quor/app/ShellHooks.h"

namespace quor {

class SelectIPmoduleForm {
 public:
  static constexpr const char* Caption = "Select IPmodule";

  // `library` is the library to preselect; when empty the first library's name is written back.
  SelectIPmoduleForm(std::string startDirectory, std::string& library,
                     SelectIPmoduleResult& result);

  // The owner of the form's boxes (the dialog's window).
  void setOwner(platform::MessageOwner owner) { owner_ = owner; }

  // Lists the libraries, preselects one and lists its IPmodules.
  void init();
  // A library chosen in the list: the IPmodule field empties, the IPmodules are read afresh.
  void selectLibrary(int index);
  // An IPmodule chosen in the list (index into shownEntries()).
  void selectEntry(int index);
  // OK: fills the result; false (with its box) when no IPmodule is chosen.
  bool accept();

  const std::vector<std::string>& libraries() const { return libraries_; }
  int selectedLibrary() const { return selectedLibrary_; }
  // The IPmodule list as shown: sorted.
  const std::vector<std::string>& shownEntries() const { return shown_; }
  int selectedEntry() const { return selectedEntry_; }
  // What the read-only IPModule field shows.
  const std::string& entryText() const { return entryText_; }
  const std::string& title() const { return title_; }
  bool notesEnabled() const { return notesEnabled_; }
  const std::string& startDirectory() const { return startDirectory_; }

 private:
  void fillModuleList(const std::string& folder);
  void readModuleHeaders(const std::string& path, const std::string& fileName);

  std::string startDirectory_;
  std::string& library_;
  SelectIPmoduleResult& result_;
  platform::MessageOwner owner_;
  std::vector<std::string> libraries_;
  int selectedLibrary_ = -1;
  std::vector<std::string> shown_;
  // Each closed block's entry and date, in the order the files are read.
  std::vector<std::pair<std::string, std::string>> closed_;
  int selectedEntry_ = -1;
  std::string entryText_;
  std::string title_ = Caption;
  bool notesEnabled_ = false;
};

// The order of the lists: case-insensitive, ties by bytes.
bool lessIgnoringCase(const std::string& a, const std::string& b);

}  // namespace quor
