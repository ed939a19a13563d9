#pragma once
// The designer's document: it owns the one chip model of the chosen chip type, keeps the chip
// settings while New, Open and New Device replace that model, keeps the design's path and the
// modified flag, and saves without ever losing the old file.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "quor/app/ShellHooks.h"
#include "quor/chip/ChipModel.h"
#include "quor/chip/ChipSettingsRecord.h"

namespace quor {

class ChipUi;
class CQuorView;

// Makes the chip model of a chip type (0 RT73B15, 1 QXCA384, 2 QXCA459); empty when it cannot.
using ChipFactory = std::function<std::unique_ptr<ChipModel>(int chipType, ChipUi& ui)>;
// The chip models this build has.
std::unique_ptr<ChipModel> makeChipModel(int chipType, ChipUi& ui);

class CQuorDoc : public QObject {
  Q_OBJECT

 public:
  // Shows the splash, fixes the start directory (the current one), reads the chip type, makes its
  // chip model with the start-up settings and moves to <start>/../Circuits.
  CQuorDoc(ChipUi& ui, ChipFactory factory = makeChipModel, const ShellHooks* hooks = nullptr);
  // Writes [Device] ChipType.
  ~CQuorDoc() override;

  ChipModel* getDevice() const { return chip_.get(); }
  void setView(CQuorView* view) { view_ = view; }
  CQuorView* view() const { return view_; }

  bool onNewDocument();
  // False, after telling the user, when the file cannot be read or holds a design of another
  // chip; nothing changes then.
  bool onOpenDocument(const std::string& path);
  // False, after telling the user why, when nothing could be written; the path stays the old one.
  bool onSaveDocument(const std::string& path);
  int resetDesign(bool isNew);
  // Runs New Device; a choice is posted with the New that carries it out.
  void onNewDevice();
  // Asks the main window for a New, run later from its event loop.
  void postNewDocument(int chipType, bool prompt) { emit newDocumentPosted(chipType, prompt); }
  // The exit: the chip model goes first (the view's canvas after it, the chip type last).
  void releaseChipModel();

  bool isModified() const { return modified_; }
  void setModified(bool modified);
  const std::string& startDir() const { return startDir_; }
  const std::string& iniPath() const { return iniPath_; }
  const std::string& designPath() const { return designPath_; }
  bool hasPath() const { return designPath_ != UntitledPath; }
  int chipTypeIndex() const { return chipTypeIndex_; }
  void setChipTypeIndex(int index) { chipTypeIndex_ = index; }
  const ChipSettingsRecord& settingsRecord() const { return settingsRecord_; }

  static constexpr const char* UntitledPath = "Untitled";

 signals:
  void modifiedChanged(bool modified);
  // A New for the main window to run later: with a chip type (New Device) or -1, with the save
  // prompt or without (a reader that gave up on its file).
  void newDocumentPosted(int chipType, bool prompt);

 private:
  void createChipModel();

  ChipUi& ui_;
  ChipFactory factory_;
  const ShellHooks* hooks_;
  CQuorView* view_ = nullptr;
  std::string startDir_;
  std::string iniPath_;
  std::unique_ptr<ChipModel> chip_;
  std::string designPath_ = UntitledPath;
  int chipTypeIndex_ = 0;
  ChipSettingsRecord settingsRecord_;
  bool settingsLoaded_ = false;
  bool creationReported_ = false;
  bool modified_ = false;
};

}  // namespace quor
