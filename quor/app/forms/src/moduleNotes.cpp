/*
 * Finds the notes that belong to a module, copies them to a scratch folder and hands the copy to
 * the viewer. showModuleNotes() does the search and calls copyNotesFile(), which empties the
 * folder before it picks a name, so repeated calls normally reuse file0.
 */
#include "quor/app/forms/moduleNotes.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "quor/model/circuit/ipmoduleLibrary.h"

namespace quor {

namespace fs = std::filesystem;

std::optional<std::string> copyNotesFile(const std::string& startDirectory,
                                         const std::string& source, platform::MessageOwner owner) {
  const fs::path folder = fs::path(platform::joinPath(startDirectory, "tmpChm"));
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Old copies go; a viewer may still hold one open, which Linux allows to be deleted. Folders
  // are never removed, so a stray one only moves the copy to the next free name.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // is_directory follows links, so the second test is needed to delete a link to a folder;
    // remove takes away the link and not its target.
    if (!it->is_directory(typeError) || it->is_symlink(typeError))
      fs::remove(it->path(), typeError);
  }
  const std::string extension = fs::path(source).extension().string();
  fs::path target;
  for (int n = 0;; ++n) {
    target = folder / ("file" + std::to_string(n) + extension);
    std::error_code existsError;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name and
    // the copy is not written through it.
    if (!fs::exists(fs::symlink_status(target, existsError))) break;
  }
  std::error_code copyError;
  if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, copyError)) {
    platform::showMessage(owner, "Halvex", "Cannot open file " + source);
    return std::nullopt;
  }
  return target.string();
}

void showModuleNotes(const std::string& startDirectory, const std::string& library,
                     const std::string& entry, DesktopViewer& viewer,
                     platform::MessageOwner owner) {
  const std::string root = ipmoduleLibraryRoot(startDirectory);
  const std::string base = ipmoduleFileBase(entry);
  const std::string notesPath = platform::joinPath(platform::joinPath(root, library), base);
  const auto unavailable = [&] {
    platform::showMessage(owner, "Help is Unavailable",
                          "Help for this IPmodule is not available:  \n" + notesPath);
  };
  std::optional<std::string> found;
  for (const char* extension : {".html", ".htm", ".chm"}) {
    found = platform::findPath(root, platform::joinPath(library, base + extension));
    if (found && fs::is_regular_file(*found)) break;
    // Keeps a match that is no regular file, such as a folder, from being used after the last
    // extension.
    found.reset();
  }
  if (!found) return unavailable();
  const std::optional<std::string> copy = copyNotesFile(startDirectory, *found, owner);
  // copyNotesFile has already shown its box, so a second one is not added.
  if (!copy) return;
  if (!viewer.open(*copy)) unavailable();
}

}  // namespace quor
