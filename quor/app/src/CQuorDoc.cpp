/*
 * Owns the chip model and the design's path and modified flag, and replaces the model whenever a
 * design is begun or opened. resetDesign carries the settings over from the old model to the new
 * one and has the view make a new canvas. An opened file is checked here, but its loading is left
 * pending with the view. Saving asks the model for the text and writes it, putting path, title and
 * flag back if that fails. The chip type is read from the ini file at the start and written back
 * at the end.
 */
#include "quor/app/CQuorDoc.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/ini.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/saveFile.h"
#include "quor/app/CQuorView.h"
#include "quor/app/shellRules.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/QXCA384.h"
#include "quor/chip/QXCA459.h"
#include "quor/chip/designFileChip.h"

namespace quor {
namespace {

// Why a file cannot be read, or "" when it can.
std::string unreadableReason(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return std::strerror(errno);
  // Opening can succeed where reading fails, as with a directory on Linux, so one character is
  // read as a trial. An empty file gives end of file, not an error, and passes.
  std::fgetc(file);
  // errno is taken before fclose, which may change it.
  const int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  return error ? std::strerror(error) : std::string();
}

}  // namespace

std::unique_ptr<ChipModel> makeChipModel(int chipType, ChipUi& ui) {
  switch (chipType) {
    case 0:
      return std::make_unique<QXCA217>(ui);
    case 1:
      return newQXCA384(ui);
    case 2:
      return newQXCA459(ui);
    default:
      // createChipModel reports the null to the user.
      return nullptr;
  }
}

CQuorDoc::CQuorDoc(ChipUi& ui, ChipFactory factory, const ShellHooks* hooks)
    : ui_(ui), factory_(std::move(factory)), hooks_(hooks) {
  if (hooks_ && hooks_->splash) hooks_->splash();
  startDir_ = platform::startDirectory();
  iniPath_ = platform::joinPath(startDir_, "quordata/quor.ini");
  // A missing entry reads as ERROR; chipTypeIndexOf makes an index of whatever comes back.
  chipTypeIndex_ =
      chipTypeIndexOf(platform::readProfileString("Device", "ChipType", "ERROR", 256, iniPath_));
  createChipModel();
  // The file dialogs open among the designs; a missing folder leaves them where they are.
  std::error_code ignored;
  std::filesystem::current_path(startDir_ + "/../Circuits", ignored);
}

CQuorDoc::~CQuorDoc() {
  // The model goes first; then the type is stored for the constructor to read at the next start.
  chip_.reset();
  platform::writeProfileString("Device", "ChipType", chipTypeName(chipTypeIndex_), iniPath_);
}

void CQuorDoc::createChipModel() {
  chip_ = factory_ ? factory_(chipTypeIndex_, ui_) : nullptr;
  if (!chip_) {
    // Each later New or Open comes through here again, so the message is shown once per document.
    // The document goes on without a model, which is why the other methods test chip_.
    if (!creationReported_) {
      creationReported_ = true;
      platform::showMessage(
          platform::MessageOwner::mainWindow(), "Internal Error",
          std::string("Cannot create the chip model for ") + chipTypeName(chipTypeIndex_) + ".");
    }
    return;
  }
  if (!settingsLoaded_) {
    // The first model made loads the settings (and writes the default record when missing).
    settingsRecord_ = chip_->loadSettings(iniPath_);
    // Later models skip the file and take the record that resetDesign copied from their
    // predecessor.
    settingsLoaded_ = true;
  }
  settingsRecord_.startDirectory = startDir_;
  chip_->setSettings(settingsRecord_, iniPath_);
}

void CQuorDoc::setModified(bool modified) {
  // Setting the same value again emits nothing, so listeners hear of real changes.
  if (modified_ == modified) return;
  modified_ = modified;
  emit modifiedChanged(modified);
}

bool CQuorDoc::onNewDocument() {
  setModified(false);
  designPath_ = UntitledPath;
  if (chip_) chip_->setPathName(designPath_);
  return resetDesign(true) != 0;
}

bool CQuorDoc::onOpenDocument(const std::string& path) {
  const std::string reason = unreadableReason(path);
  if (!reason.empty()) {
    platform::showMessage(platform::MessageOwner::mainWindow(), AppTitle,
                          "Cannot open the design file:\n\n" + path + "\n\n" + reason + ".",
                          platform::MessageIcon::Warning);
    return false;
  }
  // A design of another chip is refused here, before the current design is given up.
  const DesignChip written = designFileChip(path);
  const DesignChip current = static_cast<DesignChip>(chipTypeIndex_);
  // A file whose chip cannot be told is let through to the loader. The comparison relies on
  // DesignChip numbering the chips as chipTypeIndex_ does.
  if (written != DesignChip::Unknown && written != current) {
    std::string text = foreignDesignText(path, written, current);
    // The message box wants plain line breaks: "a\r\nb" becomes "a\nb". The search goes on from
    // the same place, as the new text no longer matches there.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
      text.replace(at, 2, "\n");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    platform::showMessage(platform::MessageOwner::mainWindow(), AppTitle, text,
                          platform::MessageIcon::Warning);
    return false;
  }
  // From here the old design is given up; both refusals above leave it untouched.
  setModified(false);
  designPath_ = path;
  resetDesign(false);
  if (view_) view_->updateTitle(designPath_);
  // Comes after resetDesign, because the model that existed before it is gone.
  if (chip_) chip_->setPathName(designPath_);
  return true;
}

bool CQuorDoc::onSaveDocument(const std::string& path) {
  // A save that fails leaves the document as it was: its path (and so the title and every later
  // Save) and its modified flag.
  const std::string oldPath = designPath_;
  const bool wasModified = modified_;
  auto keepOld = [&] {
    designPath_ = oldPath;
    if (chip_) chip_->setPathName(designPath_);
    if (view_) view_->updateTitle(designPath_);
  };
  // The new path is in force before writing, so that the model writes under the new name; keepOld
  // takes it back on failure.
  designPath_ = path;
  if (view_) view_->updateTitle(designPath_);
  if (!chip_) {
    keepOld();
    return false;
  }
  chip_->setPathName(designPath_);
  std::string text;
  if (chip_->writeCircuitFile(text) == 0) {
    // Nothing was written: the design stays unsaved.
    setModified(true);
    keepOld();
    return false;
  }
  std::string reason;
  // The text is complete in memory before the file is touched, so a model that fails to write
  // leaves an existing file alone.
  if (!platform::saveFile(path, text, &reason)) {
    // The chip model cleared the flag as it wrote; nothing reached the file.
    setModified(wasModified);
    keepOld();
    if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(reason[0]));
    const std::string message = std::string("Cannot write to file:  ") + "\n\n" + path + ".\n\n" +
                                "Write operation cancelled." + "  " +
                                "(Is the file write-protected?)" + "\n\n" + reason + ".";
    platform::showMessage(platform::MessageOwner::none(), "Problem", message,
                          platform::MessageIcon::Information);
    return false;
  }
  if (view_) view_->updateTitle(designPath_);
  return true;
}

int CQuorDoc::resetDesign(bool isNew) {
  if (chip_) {
    // The settings are copied out before the model is destroyed; createChipModel hands them to the
    // next one.
    settingsRecord_ = chip_->copyChipState(1);
    chip_.reset();
  }
  createChipModel();
  if (view_) {
    view_->createCanvas();
    view_->updateTitle(designPath_);
    // A new design has nothing to read; an opened one is marked for the view to load.
    view_->setPendingLoad(!isNew);
  }
  return 1;
}

void CQuorDoc::onNewDevice() {
  if (!hooks_ || !hooks_->newDevice) return;
  // A cancelled dialog gives no value and changes nothing. The choice is posted, not carried out
  // here: the main window first asks about unsaved changes and then sets the type.
  if (std::optional<int> chosen = hooks_->newDevice(chipTypeIndex_))
    emit newDocumentPosted(*chosen, true);
}

void CQuorDoc::releaseChipModel() {
  // The view lets go of the model before it is destroyed, so that it is not left with a dangling
  // pointer.
  if (view_) view_->releaseChip();
  chip_.reset();
}

}  // namespace quor
