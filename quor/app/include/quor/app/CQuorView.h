#pragma once
// The designer's view: a scrolling area whose every mouse event, key and command becomes one call
// of the current chip model. It owns the canvas and lends it to the chip model, draws into a back
// buffer in queued renders (the paint only copies it), reads a just-opened design in the render
// after Open, zooms, and prints the drawing with the IPmodule texts after it.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QPrinter>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quor/app/ShellHooks.h"
#include "quor/app/shellRules.h"
#include "quor/model/canvas/CCanvas.h"

namespace quor {

class ChipModel;
class CQuorDoc;
class InterpreterClient;
class QtCanvasHost;

// The point a zoom keeps in its place: the middle of the view (the menu and the toolbar), or the
// point under the pointer when it is over the drawing (the keys), else the middle.
enum class ZoomAbout { Middle, Pointer };

class CQuorView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // interpreter: the client lent to every canvas; null for one of the process's worker.
  CQuorView(CQuorDoc& document, const ShellHooks& hooks, QWidget* parent = nullptr,
            InterpreterClient* interpreter = nullptr);
  ~CQuorView() override;

  // --- document side ---
  void createCanvas();
  void setPendingLoad(bool pending) { pendingLoad_ = pending; }
  bool pendingLoad() const { return pendingLoad_; }
  void updateTitle(const std::string& name);
  const std::string& titleText() const { return titleText_; }
  // The chip model is going: it must not be reached any more.
  void releaseChip();

  // --- commands ---
  void onCommand(int id);
  void zoomIn(ZoomAbout about = ZoomAbout::Middle);
  void zoomOut(ZoomAbout about = ZoomAbout::Middle);
  void zoomFit();
  // The canvas zoom (clamped to 1-10) with the extents, the scroll sizes and a render.
  void setZoom(float zoom, ZoomAbout about = ZoomAbout::Middle);
  // A character typed in the view (27 for Esc), for the chip model.
  void onChar(int character, int repeat, int flags);
  // The oscilloscope window's close notice (queued by its sender).
  Q_INVOKABLE void hideOscilloscope();
  // The first activation: the Tools menu is built.
  void activate(QMenu& toolsMenu);

  // --- rendering ---
  // Queues one render of the whole view.
  void invalidate();
  bool isRendering() const { return rendering_; }
  int renderCount() const { return renders_; }
  CCanvas* canvas() const { return canvas_.get(); }
  QImage& backBuffer() { return backBuffer_; }
  InterpreterClient& interpreterClient() { return *interpreter_; }
  // While printing the drawing does not scroll.
  bool isPrinting() const { return printing_; }

  // --- printing ---
  QPrinter& printer() { return printer_; }
  void print();
  void printDirect();
  void printPreview();
  void printSetup();
  // The last page: 1, or the last one the IPmodule texts reach.
  int maxPage();
  // Prints pages from to to (0: the last) as one job. False when the job could not start.
  bool printJob(QPrinter& printer, int fromPage, int toPage);

  std::string currentLibrary() const { return currentLibrary_; }

 signals:
  void rendered();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  ChipModel* chip() const;
  void render();
  // Drawing may reach the whole client area as the canvas has it now.
  void clipToClient();
  // After a zoom, scrolls so that the point zoomed on is where it was.
  void scrollToZoomAnchor();
  // Shows what drawing between renders (exclusive-or outlines) changed in the back buffer.
  void showDrawn();
  void selectIPmodule();
  void notifyScroll();
  // The IPmodule texts of the chip model as they print, and where they fall.
  std::vector<std::vector<std::string>> printedTexts();
  static std::vector<TextPlacement> textPlacements(
      const std::vector<std::vector<std::string>>& texts);
  void drawNotes(QPainter& painter, QPrinter& printer, int page);

  // The world point a zoom keeps in its place on the screen, until the render after the zoom.
  struct ZoomAnchor {
    WorldPoint world;
    QPoint device;
    bool underPointer = false;
  };
  std::optional<ZoomAnchor> zoomAnchor_;

  CQuorDoc& document_;
  const ShellHooks& hooks_;
  std::unique_ptr<InterpreterClient> ownInterpreter_;
  InterpreterClient* interpreter_;
  std::unique_ptr<QtCanvasHost> host_;
  std::unique_ptr<CCanvas> canvas_;
  QImage backBuffer_;
  QPrinter printer_{QPrinter::HighResolution};
  std::string titleText_ = "Untitled";
  std::string currentLibrary_;
  bool chipReleased_ = false;
  bool pendingLoad_ = false;
  bool renderQueued_ = false;
  bool rendering_ = false;
  bool renderAgain_ = false;
  bool printing_ = false;
  bool wheelScrolling_ = false;
  bool activated_ = false;
  int renders_ = 0;
};

}  // namespace quor
