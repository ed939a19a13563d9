/*
 * Shows one document's chip model in a scrollable widget and turns mouse, key, wheel and command
 * input into calls on that model. Drawing goes through a canvas into a back buffer image, which
 * paintEvent() copies to the viewport. A change of size, scroll position or zoom queues a full
 * render through invalidate(), while input handlers let the model draw at once and showDrawn()
 * repaints the touched rectangle. Printing borrows the same canvas, points it at the printer and
 * then gives it back to the screen. The model is fetched through chip() at the time of use,
 * because the document can replace it.
 */
#include "quor/app/CQuorView.h"

#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/InterpreterWorker.h"
#include "platform/lineReader.h"
#include "platform/messages.h"
#include "platform/qt/PrintPort.h"
#include "platform/qt/startup.h"
#include "quor/app/CQuorDoc.h"
#include "quor/app/commandTable.h"
#include "quor/app/ports/QtCanvasHost.h"
#include "quor/app/shellRules.h"
#include "quor/chip/ChipModel.h"
#include "quor/model/dc/ImageDC.h"
#include "quor/model/dc/PrinterDC.h"
#include "quor/sim/WorkerInterpreterClient.h"

namespace quor {
namespace {

// Key flags of a mouse event from the buttons held after it and the modifiers.
int mouseFlags(const QMouseEvent& event) {
  // On a release the button that went up is already missing from buttons(): letting go of the left
  // button with Ctrl held gives 0x8, while a left drag with Shift gives 0x1 | 0x4 = 0x5.
  int flags = 0;
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) flags |= 0x1;
  if (buttons & Qt::RightButton) flags |= 0x2;
  if (event.modifiers() & Qt::ShiftModifier) flags |= 0x4;
  if (event.modifiers() & Qt::ControlModifier) flags |= 0x8;
  if (buttons & Qt::MiddleButton) flags |= 0x10;
  return flags;
}

}  // namespace

// An interpreter passed in is borrowed and must outlive the view; with null the view creates a
// worker client and owns it. No canvas is made here: the first resizeEvent() or render() does
// that.
CQuorView::CQuorView(CQuorDoc& document, const ShellHooks& hooks, QWidget* parent,
                     InterpreterClient* interpreter)
    : QAbstractScrollArea(parent), document_(document), hooks_(hooks) {
  setObjectName(QStringLiteral("view"));
  if (interpreter) {
    interpreter_ = interpreter;
  } else {
    ownInterpreter_ = std::make_unique<WorkerInterpreterClient>(
        platform::InterpreterWorker::process(),
        platform::MessageOwner::of(platform::qt::ownerToken(this)));
    interpreter_ = ownInterpreter_.get();
  }
  host_ = std::make_unique<QtCanvasHost>(*this);
  // Without tracking, Qt sends move events only while a button is held, and the model would not
  // see the pointer hover.
  viewport()->setMouseTracking(true);
  // Qt then skips clearing the background, which is sound because paintEvent() covers the whole
  // event rectangle from the back buffer.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The chip model hears of a scroll before the bar moves.
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
      // wheelEvent() has told the model already, so the bar actions it sets off are not reported a
      // second time.
      if (!wheelScrolling_) notifyScroll();
    });
  // A QImage with a zero side is null and cannot be painted on, so a viewport without a size still
  // gets one pixel.
  backBuffer_ = QImage(std::max(1, viewport()->width()), std::max(1, viewport()->height()),
                       QImage::Format_RGB32);
  backBuffer_.fill(Qt::black);
}

CQuorView::~CQuorView() {
  // The chip model borrows the canvas: it must not draw through it once it is gone.
  if (ChipModel* model = chip()) model->setCanvas(nullptr);
  // Dropped in the destructor body, so the canvas is gone before any member, host_ among them, is
  // destroyed.
  canvas_.reset();
}

// Null means there is no model to work with, and the handlers then do nothing. After releaseChip()
// the document is not even asked.
ChipModel* CQuorView::chip() const { return chipReleased_ ? nullptr : document_.getDevice(); }

// From here on the destructor leaves the model alone too, so the model may be destroyed before the
// view.
void CQuorView::releaseChip() { chipReleased_ = true; }

// --- canvas and title ---

void CQuorView::createCanvas() {
  canvas_.reset();
  canvas_ = std::make_unique<CCanvas>(*host_);
  canvas_->setInterpreterClient(interpreter_);
  canvas_->getDC();
  if (ChipModel* model = chip()) {
    model->setCanvas(canvas_.get());
    canvas_->setText(model->getStartDirectory());
  }
  canvas_->updateExtents();
  canvas_->updateScrollSizes();
  // When render() is the caller, renderQueued_ is already false, so this queues one more render
  // after the current one.
  invalidate();
}

void CQuorView::updateTitle(const std::string& name) {
  // render() passes an empty name, so titleText() also gets the window's present title to work
  // from. The result is kept in titleText_ because printJob() uses it as the document name.
  QWidget* frame = window();
  titleText_ = quor::titleText(name, frame->windowTitle().toStdString());
  frame->setWindowTitle(QString::fromStdString(frameTitle(titleText_)));
}

// --- rendering ---

void CQuorView::invalidate() {
  // Many calls before the event loop runs again collapse into one render. The queued call also
  // means that drawing does not start inside the caller, which may be halfway through changing the
  // canvas.
  if (renderQueued_) return;
  renderQueued_ = true;
  QMetaObject::invokeMethod(this, &CQuorView::render, Qt::QueuedConnection);
}

void CQuorView::render() {
  // Cleared before the work starts, so that a change made during this render can queue the next
  // one.
  renderQueued_ = false;
  if (rendering_) {
    // Asked for from a dialog's loop inside a render: it runs once this one is over.
    renderAgain_ = true;
    return;
  }
  rendering_ = true;
  ++renders_;
  backBuffer_.fill(Qt::black);
  if (!canvas_) createCanvas();
  if (ChipModel* model = chip()) {
    // The document may hold another model than at the last render, so the canvas is handed over
    // each time.
    model->setCanvas(canvas_.get());
    canvas_->getDC();
    canvas_->updateExtents();
    canvas_->updateScrollSizes();
    // The order matters: the bars clamp to the ranges just set by updateScrollSizes(), and
    // readScrollPosition() must see the bars after the anchor has moved them.
    scrollToZoomAnchor();
    canvas_->readScrollPosition();
    // The clip of the last paint may be the client area before a resize: the whole of the new one
    // is drawn.
    clipToClient();
    // The chip first: the reader needs the layout it builds.
    model->drawChip();
    if (pendingLoad_) {
      // Cleared before reading, so a file that cannot be opened is tried once and not again on
      // each render.
      pendingLoad_ = false;
      platform::LineReader reader(model->getPathName(), 256);
      if (reader.isOpen()) model->readCircuitFile(reader);
    }
    // The reader may have had the model replaced (a queued New), never within this call.
    clipToClient();
    updateTitle("");
  }
  // The whole viewport is repainted below, so the collected rectangle is thrown away; otherwise
  // the next showDrawn() would repaint it again.
  if (auto* image = canvas_ ? dynamic_cast<ImageDC*>(canvas_->drawingDC()) : nullptr)
    image->takeDirtyRect();
  viewport()->update();
  // Reset before the signal, so a slot of rendered() finds the view ready for another render.
  rendering_ = false;
  emit rendered();
  if (renderAgain_) {
    renderAgain_ = false;
    invalidate();
  }
}

void CQuorView::clipToClient() {
  if (!canvas_) return;
  const DeviceRect client = canvas_->getClientRect();
  canvas_->setClipRect(client.left, client.top, client.right, client.bottom);
}

// Input handlers call this after the model has drawn, so only the changed part is repainted
// without a full render. It does nothing while the canvas draws to something other than an image.
void CQuorView::showDrawn() {
  if (!canvas_) return;
  auto* image = dynamic_cast<ImageDC*>(canvas_->drawingDC());
  if (!image) return;
  const DeviceRect dirty = image->takeDirtyRect();
  // The right and bottom edges are exclusive: left 10 and right 14 make a strip 4 pixels wide. An
  // empty rectangle asks for no repaint.
  if (dirty.right > dirty.left && dirty.bottom > dirty.top)
    viewport()->update(
        QRect(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top));
}

void CQuorView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.drawImage(event->rect(), backBuffer_, event->rect());
}

void CQuorView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const QSize size = viewport()->size();
  // A viewport without area keeps the old image, and an unchanged size saves a new allocation.
  if (size.width() > 0 && size.height() > 0 && size != backBuffer_.size()) {
    backBuffer_ = QImage(size, QImage::Format_RGB32);
    backBuffer_.fill(Qt::black);
  }
  // createCanvas() sets the extents and queues the render itself, so nothing is left to do here.
  if (!canvas_) {
    createCanvas();
    return;
  }
  if (ChipModel* model = chip()) model->setCanvas(canvas_.get());
  canvas_->updateExtents();
  canvas_->updateScrollSizes();
  invalidate();
}

// No pixels are shifted: the next render reads the new bar positions and draws everything again.
void CQuorView::scrollContentsBy(int, int) { invalidate(); }

// Runs for user actions on the bars and for the wheel. A setValue() call, as in
// scrollToZoomAnchor(), does not emit actionTriggered and so does not come through here.
void CQuorView::notifyScroll() {
  if (ChipModel* model = chip()) {
    model->onScroll();
    showDrawn();
  }
}

// --- input ---

void CQuorView::mousePressEvent(QMouseEvent* event) {
  // The letter shortcuts handled by the model arrive as key events, so a click brings the focus
  // here.
  setFocus(Qt::MouseFocusReason);
  ChipModel* model = chip();
  if (!model) return;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    model->onLButtonDown(mouseFlags(*event), p.x(), p.y());
  else if (event->button() == Qt::RightButton)
    model->onRButtonDown(mouseFlags(*event), p.x(), p.y());
  showDrawn();
}

void CQuorView::mouseReleaseEvent(QMouseEvent* event) {
  ChipModel* model = chip();
  // Only the left button has a release handler in the model; a right click is complete on its
  // press.
  if (!model || event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  model->onLButtonUp(mouseFlags(*event), p.x(), p.y());
  showDrawn();
}

void CQuorView::mouseMoveEvent(QMouseEvent* event) {
  ChipModel* model = chip();
  if (!model) return;
  const QPoint p = event->position().toPoint();
  model->onMouseMove(mouseFlags(*event), p.x(), p.y());
  showDrawn();
}

void CQuorView::keyPressEvent(QKeyEvent* event) {
  ChipModel* model = chip();
  int character = 0;
  // Escape gets its code here whatever text the event carries. Other keys pass the first UTF-16
  // unit of their text, so Shift makes a different character, and keys without text stay at 0.
  if (event->key() == Qt::Key_Escape)
    character = 27;
  else if (!event->text().isEmpty())
    character = event->text().at(0).unicode();
  if (character == 0 || !model) {
    // Arrows and page keys scroll through the bars, which tell the chip model first.
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  onChar(character, 1, 0);
}

void CQuorView::onChar(int character, int repeat, int flags) {
  ChipModel* model = chip();
  if (!model) return;
  model->onChar(character, repeat, flags);
  showDrawn();
}

void CQuorView::wheelEvent(QWheelEvent* event) {
  // The model is told once, before the base class moves the bars, and the flag silences the bars'
  // own reports meanwhile.
  notifyScroll();
  wheelScrolling_ = true;
  QAbstractScrollArea::wheelEvent(event);
  wheelScrolling_ = false;
}

// --- commands ---

void CQuorView::onCommand(int id) {
  // The tool ids form one unbroken block, so the distance from ToolItem0 is the tool's index.
  // Tools run without a model.
  if (id >= cmd::ToolItem0 && id <= cmd::ToolItem9) {
    if (hooks_.runTool) hooks_.runTool(id - cmd::ToolItem0);
    return;
  }
  // Print commands come before the model check; printJob() returns false by itself when there is
  // no model.
  switch (id) {
    case cmd::Print:
      print();
      return;
    case cmd::PrintDirect:
      printDirect();
      return;
    case cmd::PrintPreview:
      printPreview();
      return;
    default:
      break;
  }
  ChipModel* model = chip();
  if (!model) return;
  // The bare numbers are ids from the command table, where 57643 is Undo, so a changed id has to
  // be changed in both places.
  switch (id) {
    case 57643:
      model->undo();
      break;
    case 57644:
      model->redo();
      break;
    case cmd::SelectIPmodule:
      selectIPmodule();
      break;
    case 32782:
      // The current mode is ended before another starts, so two modes do not overlap.
      model->cancelMode();
      model->enterWireMode();
      break;
    case 32799:
      model->cancelMode();
      model->enterBufferSwitchMode();
      break;
    case 32795:
      // The table's Shift IPmodule command has no mode of its own to enter: ending the current
      // mode is all that happens.
      model->cancelMode();
      break;
    case 32775:
      model->cancelMode();
      model->enterDeleteMode();
      break;
    case 32822:
      model->createSignalGenerator();
      break;
    case 32828:
      model->createOscilloscopeProbe();
      break;
    case 32836:
      model->setupSimulation();
      break;
    case 32826:
      model->beginSimulation();
      break;
    case 32781:
    case cmd::DownloadButton:
      model->downloadConfig(0);
      break;
    // The ids do not follow the flash regions: 32845 is region 1 and 32844 region 2.
    case 32845:
      model->downloadConfig(1);
      break;
    case 32844:
      model->downloadConfig(2);
      break;
    case 32846:
      model->downloadConfig(3);
      break;
    case 32847:
      model->downloadConfig(4);
      break;
    // The numbers go on from the downloads' 0 to 4. By the table's texts, 5 is .ahf, 7 is S1, 9 is
    // S2 and 11 is binary, each followed by its reversed form.
    case 32803:
      model->writeConfigFile(5);
      break;
    case 32800:
      model->writeConfigFile(6);
      break;
    case 32841:
      model->writeConfigFile(7);
      break;
    case 32842:
      model->writeConfigFile(8);
      break;
    case 32801:
      model->writeConfigFile(9);
      break;
    case 32802:
      model->writeConfigFile(10);
      break;
    case 32851:
      model->writeConfigFile(11);
      break;
    case 32852:
      model->writeConfigFile(12);
      break;
    case 32771:
      model->chipSettingsDialog();
      break;
    case 32796:
      model->serialPortDialog();
      break;
    case 32797:
      model->preferencesDialog();
      break;
    case cmd::ZoomIn:
      zoomIn();
      break;
    case cmd::ZoomOut:
      zoomOut();
      break;
    case cmd::ZoomFit:
      zoomFit();
      break;
    case cmd::ShowCapValues:
      model->toggleShowCapValues();
      break;
    case cmd::Refresh:
      invalidate();
      break;
    case cmd::CellUsage:
      model->showCellUsage();
      break;
    default:
      break;
  }
  showDrawn();
}

void CQuorView::selectIPmodule() {
  // There is no null check because onCommand(), the caller, has made it.
  ChipModel* model = chip();
  model->cancelMode();
  SelectIPmoduleRequest request;
  request.startDirectory = model->getStartDirectory();
  // The other chip models have one library of macros.
  request.preselectLibrary = document_.chipTypeIndex() == 0 ? currentLibrary_ : "macro384.lib";
  request.canvas = canvas_.get();
  if (!hooks_.selectIPmodule) return;
  std::optional<SelectIPmoduleResult> chosen = hooks_.selectIPmodule(request);
  // A cancelled dialog keeps the remembered library, but the mode was already ended above.
  if (!chosen) return;
  // The dialog's loop may have run a New: ask the document again.
  model = chip();
  if (!model) return;
  currentLibrary_ = chosen->library;
  // An empty string means success; any other result is text for the user.
  const std::string message = model->beginPlaceIPmodule(chosen->library, chosen->entry, "");
  if (!message.empty())
    platform::showMessage(host_->messageOwner(), "info", message, platform::MessageIcon::None,
                          platform::MessageButtons::Ok, true);
}

void CQuorView::setZoom(float zoom, ZoomAbout about) {
  if (!canvas_) return;
  // A menu dropped down over the drawing leaves the pointer there: only the keys zoom about it.
  const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
  ZoomAnchor anchor;
  anchor.underPointer = about == ZoomAbout::Pointer && viewport()->rect().contains(pointer);
  anchor.device = anchor.underPointer ? pointer : viewport()->rect().center();
  // Taken before the canvas gets the new zoom, since the world point under the device point
  // depends on the old one. The scrolling waits for render(), when the bars have their new ranges.
  anchor.world = canvas_->deviceToWorld(anchor.device.x(), anchor.device.y());
  zoomAnchor_ = anchor;
  canvas_->setZoom(zoom);
  canvas_->updateExtents();
  canvas_->updateScrollSizes();
  invalidate();
}

void CQuorView::scrollToZoomAnchor() {
  if (!zoomAnchor_ || !canvas_) return;
  const ZoomAnchor anchor = *zoomAnchor_;
  // Used once: if it stayed, every later render would pull the view back from where the user has
  // scrolled.
  zoomAnchor_.reset();
  // Scroll bars that came or went with the zoom have resized the view since: the middle is the
  // middle of the view as it is now.
  const QPoint device = anchor.underPointer ? anchor.device : viewport()->rect().center();
  const WorldSize scale = canvas_->pixelsPerUnit();
  // The chosen point stays where it was on the screen, as far as the scroll range allows.
  horizontalScrollBar()->setValue(roundToInt(anchor.world.x * scale.width) - device.x());
  verticalScrollBar()->setValue(roundToInt(anchor.world.y * scale.height) - device.y());
}

void CQuorView::zoomIn(ZoomAbout about) {
  if (canvas_) setZoom(zoomedIn(canvas_->getZoom()), about);
}

void CQuorView::zoomOut(ZoomAbout about) {
  if (canvas_) setZoom(zoomedOut(canvas_->getZoom()), about);
}

// A factor of 1 is the fitted size, whatever the zoom was before.
void CQuorView::zoomFit() { setZoom(1.0f); }

void CQuorView::hideOscilloscope() {
  if (ChipModel* model = chip()) model->hideOscilloscope();
}

void CQuorView::activate(QMenu& toolsMenu) {
  // The view can be activated many times, but the tools menu must be filled once or its items
  // would pile up.
  if (activated_) return;
  activated_ = true;
  if (hooks_.buildToolsMenu) hooks_.buildToolsMenu(toolsMenu, document_.startDir());
}

// --- printing ---

std::vector<std::vector<std::string>> CQuorView::printedTexts() {
  std::vector<std::vector<std::string>> texts;
  ChipModel* model = chip();
  if (!model) return texts;
  // The model numbers its texts from 0 without gaps: the first empty one ends the list, and later
  // ones would not be seen.
  for (int n = 0;; ++n) {
    const std::string text = model->getCellInfoText(n);
    if (text.empty()) break;
    texts.push_back(printedLines(text));
  }
  return texts;
}

// Placements come from the line counts alone and keep the order of the texts, so drawNotes() can
// use one index for both.
std::vector<TextPlacement> CQuorView::textPlacements(
    const std::vector<std::vector<std::string>>& texts) {
  std::vector<int> counts;
  for (const std::vector<std::string>& lines : texts)
    counts.push_back(static_cast<int>(lines.size()));
  return placeTexts(counts);
}

int CQuorView::maxPage() { return lastPrintedPage(textPlacements(printedTexts())); }

void CQuorView::print() {
  const int last = maxPage();
  if (!platform::qt::currentPrintPort().choosePrinter(printer_, 1, last)) return;
  auto [from, to] = platform::qt::chosenPages(printer_, last);
  printJob(printer_, from, to);
}

void CQuorView::printDirect() {
  if (!platform::qt::currentPrintPort().printerInstalled(printer_)) {
    print();
    return;
  }
  // A last page of 0 stands for the end of the document; printJob() replaces it.
  printJob(printer_, 1, 0);
}

void CQuorView::printPreview() {
  // printer_ is shared with print(), so a page range chosen there would otherwise carry over into
  // the preview.
  printer_.setPrintRange(QPrinter::AllPages);
  platform::qt::currentPrintPort().preview(printer_,
                                           [this](QPrinter& target) { printJob(target, 1, 0); });
}

void CQuorView::printSetup() { platform::qt::currentPrintPort().pageSetup(printer_); }

bool CQuorView::printJob(QPrinter& printer, int fromPage, int toPage) {
  ChipModel* model = chip();
  if (!model) return false;
  const int last = maxPage();
  fromPage = std::max(fromPage, 1);
  // With 3 pages, a request for 2 to 9 prints 2 and 3, and one for 1 to 0 prints all three. A
  // range that ends up empty counts as success.
  toPage = toPage < 1 ? last : std::min(toPage, last);
  if (fromPage > toPage) return true;
  if (!canvas_) createCanvas();
  printer.setDocName(QString::fromStdString(titleText_));
  QPainter painter;
  if (!painter.begin(&printer)) {
    platform::showMessage(platform::MessageOwner::mainWindow(), AppTitle, "Unable to print",
                          platform::MessageIcon::Error);
    return false;
  }
  PrinterDC dc(painter);
  const float savedZoom = canvas_->getZoom();
  printing_ = true;
  // The drawing takes 95 % of the paper's width.
  const int paperWidth = printer.pageLayout().fullRectPixels(printer.resolution()).width();
  // For paper 5000 pixels wide and a canvas width of 1000 the zoom is 4.75. The full sheet is
  // measured, margins included.
  canvas_->setZoom(paperWidth * 0.95f / canvas_->getWidth());
  for (int page = fromPage; page <= toPage; ++page) {
    // begin() has already opened the first sheet, so a new one is needed only between pages.
    if (page > fromPage) printer.newPage();
    if (page == 1) {
      canvas_->setDC(dc);
      model->setCanvas(canvas_.get());
      canvas_->updateExtents();
      model->drawChip();
      model->drawChipOutline();
    } else {
      drawNotes(painter, printer, page);
    }
  }
  // dc is a local of this function, so the canvas has to take up its screen DC again before
  // returning. Zoom, extents and scroll sizes follow, because the loop changed them for the paper.
  canvas_->getDC();
  printing_ = false;
  canvas_->setZoom(savedZoom);
  canvas_->updateExtents();
  canvas_->updateScrollSizes();
  painter.end();
  invalidate();
  return true;
}

// Lays out all the texts again for each page and draws just the lines that fall on it, so any page
// can be printed alone.
void CQuorView::drawNotes(QPainter& painter, QPrinter& printer, int page) {
  const std::vector<std::vector<std::string>> texts = printedTexts();
  const std::vector<TextPlacement> placements = textPlacements(texts);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(10);
  font.setBold(true);
  // Ties the point size to the printer's resolution, so the metrics below are in printer pixels.
  font = QFont(font, &printer);
  const QFontMetrics metrics(font, &printer);
  // There are 1440 twips to the inch: at 600 dpi the top margin of 1000 twips is 416 pixels.
  const double twip = printer.resolution() / 1440.0;
  const int h = metrics.lineSpacing();
  painter.save();
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const TextPlacement& place = placements[t];
    for (int k = 0; k < place.lines; ++k) {
      const int slot = place.firstRow + k;
      // Rows count on across pages: slot LinesPerPage + 2 lies on the page after firstPage, in row
      // 2.
      if (place.firstPage + slot / LinesPerPage != page) continue;
      const int row = slot % LinesPerPage;
      const int top = static_cast<int>(1000 * twip) + (row + 1) * h;
      // drawText() takes the baseline, so the ascent is added to the top of the row.
      painter.drawText(static_cast<int>(720 * twip), top + metrics.ascent(),
                       QString::fromStdString(texts[t][k]));
    }
  }
  painter.restore();
}

}  // namespace quor
