/*
 * Builds the main window around one document and its view, and keeps titles, menus and commands in
 * step with them. File commands go straight to the view, while printing and help go through hooks
 * that the frame stores in the view and looks up again when a menu entry is chosen. Changes in the
 * document or the hooks lead back to updateCommands, which finds the actions by object name. The
 * constructor therefore has to create the view, then the printing commands, then the actions,
 * before anything refreshes them. Closing by any route ends in closeEvent, where the view decides.
 */
#include "sievra/app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "sievra/app/CAboutDlg.h"
#include "sievra/app/CKW20View.h"
#include "sievra/app/HelpWindow.h"
#include "sievra/app/PrintCommands.h"

namespace sievra {
namespace {

// Object names of the actions, so that callers and tests can find them.
constexpr const char* NewAction = "New";
constexpr const char* OpenAction = "Open";
constexpr const char* SaveAction = "Save";
constexpr const char* SaveAsAction = "SaveAs";
constexpr const char* SaveAnalysisAction = "SaveAnalysis";
constexpr const char* PrintAction = "Print";
constexpr const char* PrintPreviewAction = "PrintPreview";
constexpr const char* PrintSetupAction = "PrintSetup";
constexpr const char* RecentFileAction = "RecentFile";
constexpr const char* ExitAction = "Exit";
constexpr const char* ToolbarAction = "Toolbar";
constexpr const char* StatusBarAction = "StatusBar";
constexpr const char* HelpTopicsAction = "HelpTopics";
constexpr const char* AboutAction = "About";

// QStyle has no standard printer icon, so a detailed-list icon stands in when the icon theme has
// none, as on platforms without themes.
QIcon printIcon(const QStyle* style) {
  QIcon icon = QIcon::fromTheme(QStringLiteral("document-print"));
  return icon.isNull() ? style->standardIcon(QStyle::SP_FileDialogDetailedView) : icon;
}

}  // namespace

CMainFrame::CMainFrame(CKW20Doc& document, QWidget* parent)
    : QMainWindow(parent), document_(document) {
  // The view comes first: PrintCommands keeps a reference to it, and both build methods connect to
  // it.
  view_ = new CKW20View(document, this);
  setCentralWidget(view_);
  printing_ = std::make_unique<PrintCommands>(*view_, this);
  buildMenus();
  buildStatusBar();
  // Connected only after buildMenus, because updateCommands dereferences the actions created
  // there.
  connect(&document_, &CKW20Doc::changed, this, &CMainFrame::updateCommands);
  connect(view_, &CKW20View::hooksChanged, this, &CMainFrame::updateCommands);
  installHooks();
  document_.setModified(false);
  // Called directly so that the title and the enabled states are right from the start, whether or
  // not a signal has arrived.
  updateCommands();
  // The size hint is taken last, when the menus, toolbar and status bar are there to be counted.
  resize(sizeHint());
}

// Defined here, where PrintCommands is a complete type and can be deleted. The members go before
// the base class deletes the child widgets, so printing_ is gone before view_ is.
CMainFrame::~CMainFrame() = default;

// The hooks hold a plain pointer to the object owned by printing_, so replacing that object means
// installing the hooks again. The ipmodules and printDirect hooks have no menu entry.
void CMainFrame::installHooks() {
  PrintCommands* printing = printing_.get();
  ViewHooks hooks;
  hooks.ipmodules = [printing] { printing->showIPmoduleList(); };
  hooks.print = [printing] { printing->print(); };
  hooks.printDirect = [printing] { printing->printDirect(); };
  hooks.printPreview = [printing] { printing->printPreview(); };
  hooks.printSetup = [printing] { printing->printSetup(); };
  hooks.helpTopics = [this] { helpTopics(); };
  view_->setHooks(std::move(hooks));
}

// Searches the frame's own children, not those of nested widgets, and returns null for an unknown
// name. updateCommands does not check for null, so each name it uses must belong to an action that
// buildMenus made with the frame as parent.
QAction* CMainFrame::action(const QString& name) const {
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void CMainFrame::buildMenus() {
  QStyle* s = style();
  // Making the frame the parent gives it ownership of the action and lets action() find it. With
  // no key sequence, no shortcut is set.
  auto make = [this](const char* name, const QString& text, const QString& tip,
                     const QKeySequence& keys = {}) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setStatusTip(tip);
    if (!keys.isEmpty()) a->setShortcut(keys);
    return a;
  };
  QAction* fileNew =
      make(NewAction, tr("&New"), tr("Create a new filter"), QKeySequence(Qt::CTRL | Qt::Key_N));
  fileNew->setIcon(s->standardIcon(QStyle::SP_FileIcon));
  QAction* open = make(OpenAction, tr("&Open..."), tr("Open a filter parameter file"),
                       QKeySequence(Qt::CTRL | Qt::Key_O));
  open->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
  QAction* save = make(SaveAction, tr("&Save"), tr("Save the filter parameters"),
                       QKeySequence(Qt::CTRL | Qt::Key_S));
  save->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
  QAction* saveAs =
      make(SaveAsAction, tr("Save &As..."), tr("Save the filter parameters with a new name"));
  QAction* analysis = make(SaveAnalysisAction, QStringLiteral("Save Analysis File (csv)"),
                           tr("Save the response as a CSV file"));
  QAction* print = make(PrintAction, tr("&Print..."), tr("Print the filter report"),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
  print->setIcon(printIcon(s));
  QAction* preview =
      make(PrintPreviewAction, tr("Print Pre&view"), tr("Show the report as it will print"));
  QAction* setup = make(PrintSetupAction, tr("P&rint Setup..."), tr("Choose the printer"));
  QAction* recent = make(RecentFileAction, tr("Recent File"), QString());
  recent->setEnabled(false);
  QAction* exit = make(ExitAction, tr("E&xit"), tr("Quit the program"));
  QAction* helpTopics = make(HelpTopicsAction, tr("&Help Topics"), tr("List the help topics"));
  QAction* about =
      make(AboutAction, tr("&About Sievra..."), tr("Show the program's name and version"));
  about->setIcon(s->standardIcon(QStyle::SP_MessageBoxQuestion));

  connect(fileNew, &QAction::triggered, view_, &CKW20View::fileNew);
  connect(open, &QAction::triggered, view_, &CKW20View::fileOpen);
  connect(save, &QAction::triggered, view_, &CKW20View::fileSave);
  connect(saveAs, &QAction::triggered, view_, &CKW20View::fileSaveAs);
  connect(analysis, &QAction::triggered, view_, &CKW20View::saveAnalysisFile);
  // Takes a pointer to a ViewHooks member and reads the hook when the action is triggered, not
  // when it is connected. This matters because buildMenus runs before installHooks. An empty hook
  // is skipped, since calling an empty std::function throws.
  auto hook = [this](std::function<void()> ViewHooks::*member) {
    return [this, member] {
      if (const auto& run = view_->hooks().*member) run();
    };
  };
  connect(print, &QAction::triggered, this, hook(&ViewHooks::print));
  connect(preview, &QAction::triggered, this, hook(&ViewHooks::printPreview));
  connect(setup, &QAction::triggered, this, hook(&ViewHooks::printSetup));
  connect(helpTopics, &QAction::triggered, this, hook(&ViewHooks::helpTopics));
  // Exit closes the window rather than quitting the application, so closeEvent can still refuse.
  connect(exit, &QAction::triggered, this, &QWidget::close);
  connect(about, &QAction::triggered, this, &CMainFrame::about);

  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addActions({fileNew, open, save, saveAs, analysis});
  file->addSeparator();
  file->addActions({print, preview, setup});
  file->addSeparator();
  file->addAction(recent);
  file->addSeparator();
  file->addAction(exit);

  auto* toolbar = new QToolBar(tr("Toolbar"), this);
  toolbar->setObjectName(QStringLiteral("toolbar"));
  // The toolbar shares its actions with the menus, so disabling Save once greys it in both places.
  toolbar->addActions({fileNew, open, save});
  toolbar->addSeparator();
  toolbar->addAction(print);
  toolbar->addSeparator();
  toolbar->addAction(about);
  addToolBar(Qt::TopToolBarArea, toolbar);

  QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
  // The toolbar supplies this action and keeps its check mark in step with its visibility, so no
  // connection is needed. The status bar has no such action, and one is built by hand below.
  QAction* showToolbar = toolbar->toggleViewAction();
  showToolbar->setObjectName(QString::fromLatin1(ToolbarAction));
  showToolbar->setText(tr("&Toolbar"));
  showToolbar->setStatusTip(tr("Show or hide the toolbar"));
  viewMenu->addAction(showToolbar);
  QAction* showStatus = make(StatusBarAction, tr("&Status Bar"), tr("Show or hide the status bar"));
  showStatus->setCheckable(true);
  // Checked before the connection is made, so this first change does not call the handler.
  showStatus->setChecked(true);
  connect(showStatus, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  viewMenu->addAction(showStatus);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(helpTopics);
  help->addAction(about);
}

// The indicators are permanent widgets, which temporary messages do not cover. Messages have no
// timeout: one stays until another replaces it or an empty text clears it.
void CMainFrame::buildStatusBar() {
  QStatusBar* bar = statusBar();
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(QString::fromLatin1(indicator), bar);
    label->setObjectName(QString::fromLatin1(indicator));
    label->setEnabled(false);
    bar->addPermanentWidget(label);
  }
  connect(view_, &CKW20View::statusMessage, this, [bar](const QString& text) {
    if (text.isEmpty())
      bar->clearMessage();
    else
      bar->showMessage(text);
  });
}

// Runs after each document or hook change and sets everything afresh, so calling it twice does no
// harm. Save and Save As both need a modified document; the print and help entries need a hook
// that holds a function.
void CMainFrame::updateCommands() {
  setWindowTitle(QString::fromStdString(document_.title()) + QStringLiteral(" - Sievra"));
  bool modified = document_.isModified();
  action(SaveAction)->setEnabled(modified);
  action(SaveAsAction)->setEnabled(modified);
  const ViewHooks& hooks = view_->hooks();
  action(PrintAction)->setEnabled(hooks.print != nullptr);
  action(PrintPreviewAction)->setEnabled(hooks.printPreview != nullptr);
  action(PrintSetupAction)->setEnabled(hooks.printSetup != nullptr);
  action(HelpTopicsAction)->setEnabled(hooks.helpTopics != nullptr);
}

// The window is made on first use and then kept, since closing it merely hides it. It is not
// modal, so it may already be open behind the frame; raising and activating bring it forward.
void CMainFrame::helpTopics() {
  if (!help_) help_ = new HelpWindow(this);
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void CMainFrame::about() {
  CAboutDlg dialog(this);
  dialog.exec();
}

// Ignoring the event keeps the window open; accepting it lets the close go on.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (view_->canClose())
    event->accept();
  else
    event->ignore();
}

}  // namespace sievra
