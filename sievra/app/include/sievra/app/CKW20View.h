#pragma once
// The filter designer's form: the plot in its top-left corner, the parameter edits beside it,
// the status line under it and the type, approximation and plot options below. Every control
// carries its id as its object name. The view writes the FilterForm's state into the controls
// after every change and turns every user action into one of the form's handlers.

#include <QWidget>
#include <functional>
#include <map>

#include "sievra/app/CKW20Doc.h"
#include "sievra/form/FilterForm.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sievra {

class PlotHost;

// Commands the view routes but does not build itself: the module list, printing and help. A
// command without a hook is disabled.
struct ViewHooks {
  std::function<void()> ipmodules;
  std::function<void()> print;
  std::function<void()> printDirect;
  std::function<void()> printPreview;
  std::function<void()> printSetup;
  std::function<void()> helpTopics;
};

class CKW20View : public QWidget {
  Q_OBJECT

 public:
  explicit CKW20View(CKW20Doc& document, QWidget* parent = nullptr);

  FilterForm& form() { return form_; }
  const FilterForm& form() const { return form_; }
  PlotHost& plotHost() { return *plotHost_; }
  // The control with that id.
  QWidget* control(int id) const;

  void setHooks(ViewHooks hooks);
  const ViewHooks& hooks() const { return hooks_; }

  // The file commands; each returns whether it went through.
  bool fileNew();
  bool fileOpen();
  bool fileSave();
  bool fileSaveAs();
  bool saveAnalysisFile();
  // Opens a file named on the command line.
  bool openFile(const std::string& path);
  // The save prompt before the window closes.
  bool canClose();

  // The Enter key: the focused IPmodules button runs its command, anything else recomputes.
  void enterPressed();

 signals:
  // Text for the status bar's message pane.
  void statusMessage(const QString& text);
  // The hooks changed.
  void hooksChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  QLineEdit* addParameterRow(int editId, const char* label, int labelId, int unitId, int row);
  QLineEdit* addResultEdit(int id, QWidget* parent, QRect geometry);
  // Takes the typed texts into the form, as every handler does first.
  void readControls();
  // Writes the form's state into every control and redraws the plot.
  void updateFromForm();
  // The edges the filter type uses, with their labels and units.
  void enableParameterFields();
  void changed();
  void plotMouseMoved(QPoint position, bool leftButton);
  void runIPmodules();

  CKW20Doc& document_;
  FilterForm form_;
  ViewHooks hooks_;
  PlotHost* plotHost_ = nullptr;
  std::map<int, QWidget*> controls_;
  std::map<int, QLineEdit*> parameterEdits_;
  QPushButton* ipmodulesButton_ = nullptr;
  bool updating_ = false;
};

}  // namespace sievra
