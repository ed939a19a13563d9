/*
 * Builds the main window from the command, menu and toolbar tables and carries out its commands.
 * Each table entry becomes one QAction, named by its number, which menus, toolbar and shortcuts
 * share; a trigger arrives in onCommand, which handles files, window parts and zoom here and
 * passes the rest to the view. File commands ask about unsaved changes first, then let the
 * document do the work and keep the recent-file list in step. A New asked for by the document
 * arrives through a queued signal and waits until no render or simulation is going on.
 */
#include "quor/app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include "platform/fileDialogs.h"
#include "platform/messages.h"
#include "quor/app/CAboutDlg.h"
#include "quor/app/CQuorDoc.h"
#include "quor/app/CQuorView.h"
#include "quor/app/commandTable.h"
#include "quor/app/ports/QtFramePort.h"
#include "quor/app/shellRules.h"
#include "quor/chip/ChipModel.h"

namespace quor {
namespace {

constexpr const char* FileFilter = "Halvex Files (*.ckt)";
constexpr const char* FileSuffix = "ckt";
constexpr const char* RecentKey = "Recent File List";
// How soon a New asked for during a render tries again.
constexpr int RepostMilliseconds = 20;

QString text(std::string_view s) {
  // The length goes along because a string_view need not end in a zero byte.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A toolbar button of 16 x 15 pixels: a face with a short label, drawn in code.
QIcon buttonIcon(int id) {
  const char* label = "?";
  QColor face(230, 230, 230);
  switch (id) {
    case cmd::FileNew:
      label = "N";
      break;
    case cmd::FileOpen:
      label = "O";
      face = QColor(255, 230, 150);
      break;
    case cmd::FileSave:
      label = "S";
      face = QColor(170, 200, 255);
      break;
    case cmd::Print:
      label = "P";
      break;
    case cmd::SelectIPmodule:
      label = "M";
      face = QColor(170, 255, 170);
      break;
    case 32795:
      label = "\u2194";
      break;
    case 32775:
      label = "D";
      face = QColor(255, 170, 170);
      break;
    case 32782:
      label = "W";
      face = QColor(255, 255, 150);
      break;
    case 32822:
      label = "G";
      face = QColor(200, 255, 255);
      break;
    case 32828:
      label = "\u223f";
      face = QColor(200, 255, 255);
      break;
    case cmd::DownloadButton:
      label = "\u2193";
      break;
    case cmd::About:
      label = "?";
      break;
    case cmd::ContextHelp:
      label = "\u2196?";
      break;
  }
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(face);
  p.drawRect(0, 0, 15, 14);
  QFont font = p.font();
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QString::fromUtf8(label));
  p.end();
  return QIcon(pixmap);
}

}  // namespace

CMainFrame::CMainFrame(CQuorDoc& document, const ShellHooks& hooks, QWidget* parent,
                       InterpreterClient* interpreter)
    : QMainWindow(parent), document_(document), hooks_(hooks) {
  // The order below matters: menus and toolbar look up the actions made by buildActions, the frame
  // port needs the pane made by buildStatusBar, and updateRecentMenu fills the entries made by
  // buildMenus.
  setWindowIcon(quorIcon());
  setWindowTitle(QString::fromStdString(frameTitle(UntitledName)));
  view_ = new CQuorView(document_, hooks_, this, interpreter);
  setCentralWidget(view_);
  document_.setView(view_);
  buildActions();
  buildMenus();
  buildToolBar();
  buildStatusBar();
  framePort_ = std::make_unique<QtFramePort>(*pane_);
  // Queued, so that the handler runs from the event loop, after the code that asked has returned.
  // That code may belong to the very chip model the New destroys.
  connect(&document_, &CQuorDoc::newDocumentPosted, this, &CMainFrame::runPostedNew,
          Qt::QueuedConnection);
  updateRecentMenu();
  resize(1024, 768);
  view_->setFocus();
}

CMainFrame::~CMainFrame() {
  // The view is a child widget and dies later, in the base class destructor. The model is released
  // while the view still exists, and the document, which outlives the window, then forgets its
  // pointer to it.
  document_.releaseChipModel();
  document_.setView(nullptr);
}

QAction* CMainFrame::action(int id) const {
  // The number as text is the object name given in buildActions. An unknown number gives null; the
  // recent-file entries have names such as recent1 and cannot be mistaken for a command.
  return findChild<QAction*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CMainFrame::buildActions() {
  for (const CommandSpec& spec : commandTable()) {
    auto* a = new QAction(this);
    a->setObjectName(QString::number(spec.id));
    QString menuText = text(spec.text);
    // The part after the tab is left off. Without a tab indexOf gives -1, and left(-1) returns the
    // whole text.
    a->setText(menuText.left(menuText.indexOf(QLatin1Char('\t'))));
    if (!spec.keys.empty()) {
      // The table may list several key sequences for one command; each of them triggers it.
      a->setShortcuts(QKeySequence::listFromString(text(spec.keys)));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    const QString prompt = text(spec.prompt);
    // The prompt holds the status text, then a line break, then the tool tip: "Open a
    // design\nOpen" gives the tip "Open". Without a line break the whole prompt is the status text
    // and Qt's default tool tip stays.
    const qsizetype split = prompt.indexOf(QLatin1Char('\n'));
    a->setStatusTip(prompt.left(split));
    if (split >= 0) a->setToolTip(prompt.mid(split + 1));
    a->setWhatsThis(prompt.left(split));
    const int id = spec.id;
    connect(a, &QAction::triggered, this, [this, id] { onCommand(id); });
    // Shortcuts of commands without a menu item work all the same.
    addAction(a);
  }
  // The keys I and O zoom about the pointer, the menu and the toolbar about the middle: the
  // actions tell which by the shortcut event that precedes a key's trigger.
  for (int id : {cmd::ZoomIn, cmd::ZoomOut}) action(id)->installEventFilter(this);
  action(cmd::ShowCapValues)->setCheckable(true);
  action(cmd::ViewToolbar)->setCheckable(true);
  action(cmd::ViewStatusBar)->setCheckable(true);
  // setChecked emits toggled, not triggered, so these lines do not run onCommand.
  action(cmd::ViewToolbar)->setChecked(true);
  action(cmd::ViewStatusBar)->setChecked(true);
}

void CMainFrame::buildMenus() {
  for (const MenuSpec& spec : menuTable()) {
    QMenu* menu = menuBar()->addMenu(text(spec.title));
    for (int id : spec.items) {
      if (id == 0) {
        menu->addSeparator();
        continue;
      }
      menu->addAction(action(id));
      // The entries are made once, right after the placeholder. updateRecentMenu later shows,
      // hides and renames them, so the menu itself need not be rebuilt.
      if (id == cmd::RecentFile) {
        for (int i = 0; i < RecentFileCount; ++i) {
          auto* recent = new QAction(this);
          recent->setObjectName(QStringLiteral("recent%1").arg(i + 1));
          recent->setStatusTip(action(cmd::RecentFile)->statusTip());
          connect(recent, &QAction::triggered, this, [this, i] { openRecent(i); });
          menu->addAction(recent);
          recentActions_.push_back(recent);
        }
      }
    }
    // showEvent dereferences this pointer, so the menu table has to keep a menu with exactly this
    // title.
    if (spec.title == "&Tools") toolsMenu_ = menu;
  }
}

void CMainFrame::buildToolBar() {
  toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
  toolBar_->setObjectName(QStringLiteral("59392"));
  toolBar_->setIconSize(QSize(16, 15));
  toolBar_->setMovable(true);
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  for (int id : toolbarButtons()) {
    if (id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* a = action(id);
    a->setIcon(buttonIcon(id));
    toolBar_->addAction(a);
  }
  addToolBar(Qt::TopToolBarArea, toolBar_);
  // Keeps the check mark right when the bar is shown or hidden by other means than the menu. It
  // cannot loop, as setChecked does not trigger the command.
  connect(toolBar_, &QToolBar::visibilityChanged, action(cmd::ViewToolbar), &QAction::setChecked);
}

void CMainFrame::buildStatusBar() {
  QStatusBar* bar = statusBar();
  pane_ = new QLabel(QString::fromLatin1(IdleText), bar);
  pane_->setObjectName(QStringLiteral("pane0"));
  bar->addWidget(pane_, 1);
  // No lock-state query on this platform: the indicators stay grey.
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(QString::fromLatin1(indicator), bar);
    label->setObjectName(QString::fromLatin1(indicator));
    label->setEnabled(false);
    bar->addPermanentWidget(label);
  }
}

bool CMainFrame::event(QEvent* event) {
  // Menus and toolbar send their status texts as events. They are taken here because QMainWindow
  // would show them as a temporary message over the pane; an empty tip means the pointer has left
  // the item, and the idle text returns.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    pane_->setText(tip.isEmpty() ? QString::fromLatin1(IdleText) : tip);
    return true;
  }
  return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // An action gets this event just before it emits triggered, so the flag is set in time for
  // onCommand. The event is passed on, or the key would do nothing.
  if (event->type() == QEvent::Shortcut) zoomByKey_ = true;
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Runs at each show event, not just the first one.
  view_->activate(*toolsMenu_);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The window stays open when the user cancels, and also when the save they asked for does not
  // succeed.
  if (saveModified())
    event->accept();
  else
    event->ignore();
}

void CMainFrame::onCommand(int id) {
  // Cases that return are finished here; those that break go on to the view at the end.
  switch (id) {
    case cmd::NewDevice:
      document_.onNewDevice();
      return;
    case cmd::FileNew:
      newDocument();
      return;
    case cmd::FileOpen:
      openFile();
      return;
    case cmd::FileSave:
      save();
      return;
    case cmd::FileSaveAs:
      saveAs();
      return;
    case cmd::PrintSetup:
      view_->printSetup();
      return;
    case cmd::RecentFile:
      // The placeholder has nothing to do: it is kept disabled, and the real entries call
      // openRecent through their own connections.
      return;
    case cmd::Exit:
      close();
      return;
    case cmd::About:
      about();
      return;
    case cmd::HelpTopics:
    case cmd::Help:
      if (hooks_.helpTopics) hooks_.helpTopics();
      return;
    case cmd::ContextHelp:
      QWhatsThis::enterWhatsThisMode();
      return;
    case cmd::ViewToolbar:
      // Qt has already toggled the check when the trigger arrives, so the check mark now tells the
      // state wanted.
      toolBar_->setVisible(action(id)->isChecked());
      return;
    case cmd::ViewStatusBar:
      statusBar()->setVisible(action(id)->isChecked());
      return;
    case cmd::ShowCapValues:
      // The chip model keeps the check mark; the trigger's own toggle is taken back.
      action(id)->setChecked(!action(id)->isChecked());
      break;
    case cmd::ZoomIn:
    case cmd::ZoomOut: {
      const ZoomAbout about = zoomByKey_ ? ZoomAbout::Pointer : ZoomAbout::Middle;
      // The flag is used up at once; left set, it would make the next zoom from the menu go about
      // the pointer.
      zoomByKey_ = false;
      if (id == cmd::ZoomIn) {
        view_->zoomIn(about);
      } else {
        view_->zoomOut(about);
      }
      return;
    }
    default:
      break;
  }
  view_->onCommand(id);
}

// --- files ---

bool CMainFrame::saveModified() {
  // True means the caller may give up the current design: nothing to save, saved now, or the user
  // chose No. Yes counts just when save succeeds, so a cancelled name dialog or a failed write
  // also stops the caller.
  if (!document_.isModified()) return true;
  const int answer = platform::showMessage(
      platform::MessageOwner::mainWindow(), AppTitle, "Save changes to " + view_->titleText() + "?",
      platform::MessageIcon::Warning, platform::MessageButtons::YesNoCancel);
  if (answer == platform::AnswerCancel) return false;
  if (answer == platform::AnswerYes) return save();
  return true;
}

bool CMainFrame::newDocument(bool prompt) {
  // Callers that have already asked, or have nothing to lose, pass false.
  if (prompt && !saveModified()) return false;
  return document_.onNewDocument();
}

void CMainFrame::runPostedNew(int chipType, bool prompt) {
  const ChipModel* device = document_.getDevice();
  if (view_->isRendering() || (device != nullptr && device->isSimulating())) {
    // Never under a render, nor during a run: the reader or the run that asked is still going.
    QTimer::singleShot(RepostMilliseconds, this,
                       [this, chipType, prompt] { runPostedNew(chipType, prompt); });
    // The same request comes round again every 20 ms until the view and the chip model are both
    // idle.
    return;
  }
  // Asked before the chip type changes, so that Cancel leaves document and chip type as they were.
  if (prompt && !saveModified()) return;
  // A negative type means a New with the present chip. Any other is set before newDocument,
  // because that rebuilds the chip model from the document's type index.
  if (chipType >= 0) {
    document_.setChipTypeIndex(chipType);
  } else if (document_.hasPath()) {
    // A reader gave up on its file: a design that could not be loaded is no recent file.
    removeRecent(document_.designPath());
  }
  newDocument(false);
}

bool CMainFrame::openFile() {
  std::optional<std::string> path = platform::getOpenName(FileFilter, FileSuffix, "");
  if (!path) return false;
  // The question comes after the file dialog, so a user who cancels the dialog is not asked about
  // saving.
  if (!saveModified()) return false;
  return openDocument(*path);
}

bool CMainFrame::openDocument(const std::string& path) {
  // True means that the document has accepted the file; the view still has to load it. Should that
  // fail, the New posted by the reader ends in runPostedNew, which takes the path off the list
  // again.
  if (!document_.onOpenDocument(path)) {
    removeRecent(path);
    return false;
  }
  addRecent(path);
  return true;
}

bool CMainFrame::openRecent(int index) {
  const QStringList files = recentFiles();
  if (index < 0 || index >= files.size()) return false;
  // The path is taken before the question: answering Yes saves the design, and addRecent then
  // reorders the stored list, so the same index could mean another file.
  const std::string path = files[index].toStdString();
  if (!saveModified()) return false;
  return openDocument(path);
}

bool CMainFrame::save() {
  // A design that has no file yet needs a name first, so Save turns into Save As.
  if (!document_.hasPath()) return saveAs();
  return doSave(document_.designPath());
}

bool CMainFrame::saveAs() {
  std::string initial = view_->titleText();
  // An untitled design gets the suffix added to the proposed name; one with a path is proposed
  // under its title as it stands.
  if (!document_.hasPath()) initial += std::string(".") + FileSuffix;
  std::optional<std::string> path = platform::getSaveName(FileFilter, FileSuffix, initial, true);
  if (!path) return false;
  return doSave(*path);
}

bool CMainFrame::doSave(const std::string& path) {
  // The flag is cleared and the list updated after a successful write; on failure the document has
  // already put its old path back.
  if (!document_.onSaveDocument(path)) return false;
  document_.setModified(false);
  addRecent(path);
  return true;
}

QStringList CMainFrame::recentFiles() const {
  return QSettings().value(QString::fromLatin1(RecentKey)).toStringList();
}

void CMainFrame::addRecent(const std::string& path) {
  // The absolute path makes one file one entry, whether it came from a dialog or as a relative
  // name.
  const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  QStringList files = recentFiles();
  // Removing before prepending moves a known file to the top: A, B, C becomes C, A, B when C is
  // saved.
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > RecentFileCount) files.removeLast();
  QSettings().setValue(QString::fromLatin1(RecentKey), files);
  updateRecentMenu();
}

void CMainFrame::removeRecent(const std::string& path) {
  QStringList files = recentFiles();
  const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  // A path that is not listed leaves settings and menu untouched.
  if (files.removeAll(absolute) == 0) return;
  QSettings().setValue(QString::fromLatin1(RecentKey), files);
  updateRecentMenu();
}

void CMainFrame::updateRecentMenu() {
  const QStringList files = recentFiles();
  QAction* placeholder = action(cmd::RecentFile);
  // The placeholder shows while the list is empty, so that the menu has something in this place.
  placeholder->setVisible(files.isEmpty());
  placeholder->setEnabled(false);
  for (int i = 0; i < static_cast<int>(recentActions_.size()); ++i) {
    QAction* recent = recentActions_[i];
    recent->setVisible(i < files.size());
    if (i < files.size()) {
      QString shown = files[i];
      // A single & would be taken as a mnemonic mark. A first entry R&D.ckt becomes "&1 R&&D.ckt",
      // which shows as 1 R&D.ckt with the digit as its key.
      shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
      recent->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    }
  }
}

void CMainFrame::about() {
  CAboutDlg dialog(this);
  dialog.exec();
}

}  // namespace quor
