/*
 * Carries out the form's file actions: new, open, save, save as and export of the analysis. A true
 * result lets the caller go on; false means that the user cancelled or that a step failed. Form
 * and document are updated only after the disk operation has succeeded, so path, title and
 * modified flag agree with what was written or read.
 */
#include "sievra/form/fileCommands.h"

#include <filesystem>
#include <optional>

#include "platform/fileDialogs.h"
#include "platform/messages.h"
#include "platform/saveFile.h"
#include "sievra/form/analysisCsv.h"
#include "sievra/form/parameterFile.h"

namespace sievra {
namespace {

using platform::MessageIcon;
using platform::MessageOwner;

void stopBox(const char* caption, const std::string& text) {
  platform::showMessage(MessageOwner::mainWindow(), caption, text, MessageIcon::Error);
}

// Writes through a temporary file, so that a failure anywhere leaves the old file whole.
bool writeFile(const std::string& path, const std::string& contents) {
  platform::SaveStep failed = platform::SaveStep::Open;
  if (platform::saveFile(path, contents, nullptr, &failed)) return true;
  // Any failure after the opening step gets the second message.
  if (failed == platform::SaveStep::Open)
    stopBox("ERROR ", "Unable to open file for writing");
  else
    stopBox("ERROR", "The file was not closed");
  return false;
}

}  // namespace

// Drops the directory and the last extension: "/tmp/x.kw2" gives "x", "a.b.kw2" gives "a.b".
std::string fileTitleOf(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

// True means that the current design may be replaced: it was unmodified, has been saved, or the
// user gave it up.
bool saveModified(FilterForm& form, DocumentPort& document) {
  if (!document.isModified()) return true;
  int answer = platform::showMessage(MessageOwner::mainWindow(), "Sievra",
                                     "Save changes to " + document.title() + "?",
                                     MessageIcon::Warning, platform::MessageButtons::YesNoCancel);
  if (answer == platform::AnswerCancel) return false;
  // A save that fails or is cancelled also returns false, so the unsaved design stays.
  if (answer == platform::AnswerYes) return saveParameterFile(form, document);
  return true;
}

bool newFilter(FilterForm& form, DocumentPort& document) {
  if (!saveModified(form, document)) return false;
  form.newFilter();
  document.setTitle(UntitledTitle);
  document.setModified(false);
  return true;
}

bool saveParameterFile(FilterForm& form, DocumentPort& document) {
  std::string path = form.filePath();
  // A form without a path has no file yet, so the name is asked for first.
  if (path.empty()) {
    std::optional<std::string> chosen =
        platform::getSaveName(ParameterFileFilter, "kw2", UntitledTitle, true);
    if (!chosen) return false;
    path = *chosen;
  }
  if (!writeFile(path, formatParameterFile(form))) return false;
  // The title stays: only Save As and Open rename the window.
  form.setFile(path, fileTitleOf(path));
  document.setModified(false);
  return true;
}

bool saveParameterFileAs(FilterForm& form, DocumentPort& document) {
  std::string initial = form.filePath().empty() ? UntitledTitle : form.fileTitle();
  // Replacing another file unasked could lose a design.
  std::optional<std::string> chosen =
      platform::getSaveName(ParameterFileFilter, "kw2", initial, true);
  if (!chosen) return false;
  if (!writeFile(*chosen, formatParameterFile(form))) return false;
  form.setFile(*chosen, fileTitleOf(*chosen));
  document.setTitle(form.fileTitle());
  document.setModified(false);
  return true;
}

bool loadParameterFile(FilterForm& form, DocumentPort& document) {
  // Unsaved changes are settled before a file is chosen; cancelling here never reaches the open
  // dialog.
  if (!saveModified(form, document)) return false;
  std::string initial = form.filePath().empty() ? UntitledTitle : document.title();
  std::optional<std::string> chosen =
      platform::getOpenName(ParameterFileFilter, "kw2", initial, false);
  if (!chosen) return false;
  return openParameterFile(form, document, *chosen);
}

// Asks nothing about unsaved changes; loadParameterFile has done that before it calls here. The
// form is touched only after the whole file was read, so an error leaves design, path and title as
// they were.
bool openParameterFile(FilterForm& form, DocumentPort& document, const std::string& path) {
  ParameterFileRead read = readParameterFile(path);
  if (read.error != ParameterFileError::None) {
    stopBox("ERROR ", parameterFileErrorText(read.error));
    return false;
  }
  form.applyParameters(read.parameters);
  form.setFile(path, fileTitleOf(path));
  document.setTitle(form.fileTitle());
  document.setModified(false);
  return true;
}

bool exportAnalysisCsv(const FilterForm& form) {
  // Without a valid design nothing is exported, and no message is shown.
  if (!form.designValid()) return false;
  bool named = !form.filePath().empty();
  // A form with a file proposes its own title and "kwa", an unsaved one the untitled name and
  // "csv".
  std::optional<std::string> chosen = platform::getSaveName(
      AnalysisFileFilter, named ? "kwa" : "csv", named ? form.fileTitle() : UntitledTitle, true);
  if (!chosen) return false;
  return writeFile(*chosen, formatAnalysisCsv(form.result().response));
}

}  // namespace sievra
