#pragma once
// The designer's one drawing surface. Every drawn object draws through it in world units: a world
// of 100 x 100 units mapped onto the view's client area by the client size, a zoom factor of 1 to
// 10 and the scroll position. It owns the context it draws on the screen with, lets a printing
// context take its place for a while, keeps the pen, brush, clip and stroke font, and passes on
// the few window services the chip models need (cursors, the frame's size and placement, the
// interpreter).
//
// Sizes and scale factors are 32-bit floats and device points come from roundToInt, so that
// stored designs map to the same pixels they were drawn at.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/messages.h"
#include "quor/model/canvas/CanvasHost.h"
#include "quor/model/canvas/StrokeFont.h"
#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/dc/DeviceContext.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

class InterpreterClient;

// Rounds halves away from zero (0.5 is added in double precision, then the value truncated).
// Values beyond any device, and NaN, are held to +-2^30 and 0 so that sums of device coordinates
// cannot overflow.
int roundToInt(float value);

// World position of slot (i, j) in a grid of n columns and m rows: a margin of one and a half
// pitches on the left and top, rows lifted by 0.2 of a pitch.
WorldPoint gridPoint(int n, int m, int i, int j);

class CCanvas {
 private:
  struct Geometry {
    DeviceRect clientRect;
    int width = 0;
    int height = 0;
    int zoomedWidth = 0;
    int zoomedHeight = 0;
    float zoom = 1.0f;
    DevicePoint origin;
    float unitsPerPixelX = 1.0f;
    float unitsPerPixelY = 1.0f;
    float pixelsPerUnitX = 1.0f;
    float pixelsPerUnitY = 1.0f;
    float aspect = 1.0f;
  };

 public:
  explicit CCanvas(CanvasHost& host);
  virtual ~CCanvas();
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;

  // Holds the geometry of a 768 x 537 client at zoom 1 without scrolling while a design file is
  // written or read, so that stored world coordinates map to the same device points whatever the
  // window; everything is restored when it ends. Meanwhile updateExtents, updateScrollSizes and
  // readScrollPosition change nothing (a dialog raised by a load may cause a repaint).
  class FixedClientSize {
   public:
    explicit FixedClientSize(CCanvas& canvas);
    ~FixedClientSize();
    FixedClientSize(const FixedClientSize&) = delete;
    FixedClientSize& operator=(const FixedClientSize&) = delete;

   private:
    CCanvas& canvas_;
    Geometry saved_;
  };

  // Narrows the screen's clip to a rectangle while it lives, so that a part of the picture can be
  // drawn again layer by layer without touching the rest; the clip before comes back at its end.
  class ClipWithin {
   public:
    ClipWithin(CCanvas& canvas, const DeviceRect& rect);
    ~ClipWithin();
    ClipWithin(const ClipWithin&) = delete;
    ClipWithin& operator=(const ClipWithin&) = delete;

   private:
    CCanvas& canvas_;
    DeviceContext* narrowed_ = nullptr;
    std::optional<DeviceRect> saved_;
    std::optional<DeviceRect> savedNarrowed_;
  };

  CanvasHost& host() { return *host_; }

  // Device contexts. getDC makes the own context (created on the view's back buffer at first use)
  // the drawing context again; setDC puts a printing context in its place until then.
  DeviceContext* getDC();
  void setDC(DeviceContext& context);
  void releaseDC();
  DeviceContext* drawingDC() const { return drawing_; }
  bool isPrinting() const;

  // Geometry and zoom.
  void updateClientRect();
  void updateExtents();
  void updateScrollSizes();
  void computeScale();
  void readScrollPosition();
  void setZoom(float zoom);
  float getZoom() const { return geometry_.zoom; }
  int getWidth() const { return geometry_.width; }
  int getHeight() const { return geometry_.height; }
  int getZoomedWidth() const { return geometry_.zoomedWidth; }
  int getZoomedHeight() const { return geometry_.zoomedHeight; }
  DeviceRect getClientRect() const { return geometry_.clientRect; }
  DevicePoint getOrigin() const { return geometry_.origin; }
  DevicePoint negatedOrigin() const { return {-geometry_.origin.x, -geometry_.origin.y}; }
  float aspectRatio() const { return geometry_.aspect; }
  WorldSize unitsPerPixel() const { return {geometry_.unitsPerPixelX, geometry_.unitsPerPixelY}; }
  WorldSize pixelsPerUnit() const { return {geometry_.pixelsPerUnitX, geometry_.pixelsPerUnitY}; }

  // Conversions.
  DevicePoint worldToDevice(float x, float y) const;
  DeviceSize worldSizeToDevice(float dx, float dy) const;
  DeviceRect worldRectToDevice(float x1, float y1, float x2, float y2) const;
  WorldPoint deviceToWorld(int x, int y) const;
  // A world size that looks square on the device, and back.
  WorldSize aspectCorrect(float dx, float dy) const;
  WorldSize aspectRestore(float dx, float dy) const;

  // Window services.
  platform::MessageOwner getWindowHandle() const;
  // Limits drawing to the rectangle; only on the screen, a printed page is never clipped.
  void setClipRect(int left, int top, int right, int bottom);
  // Whether any of the rectangle lies within the clip a ClipWithin narrowed (always when none
  // does, and on paper).
  bool withinNarrowedClip(const DeviceRect& rect) const;
  void resizeParent(int width, int height);
  void redrawParent();
  int parentClientWidth() const;
  int parentClientHeight() const;
  WindowPlacement getParentPlacement() const;
  void setParentPlacement(const WindowPlacement& placement);
  // Each returns the shape it replaced.
  CursorShape setCursorShape(CursorShape shape);
  CursorShape setCursorShapeAlt(CursorShape shape);
  void captureMouse();
  void releaseMouse();
  // The start directory, below which the stroke font lies.
  void setText(const std::string& text) { startDirectory_ = text; }
  const std::string& getText() const { return startDirectory_; }
  void setInterpreterClient(InterpreterClient* client) { interpreter_ = client; }
  // Runs the program text through the interpreter client and returns its text unchanged; "ERROR"
  // when there is no client.
  std::string interpretExpression(const std::string& source) const;

  // Drawing in world units.
  DevicePoint moveTo(float x, float y);
  DevicePoint lineTo(float x, float y);
  DevicePoint moveToOffset(float x, float y, float dx, float dy);
  DevicePoint lineToOffset(float x, float y, float dx, float dy);
  DevicePoint moveToDevice(int x, int y);
  DevicePoint lineToDevice(int x, int y);
  // Outline through the two corners; returns them unnormalised.
  DeviceRect drawRectWorld(float x1, float y1, float x2, float y2);
  // Mode 1 outline, mode 2 filled one pixel larger on every side, any other mode nothing; returns
  // the normalised rectangle of the two corners in every mode.
  DeviceRect drawBox(int mode, float x, float y, float dx1, float dy1, float dx2, float dy2);
  DeviceRect drawCenteredBox(int mode, float x, float y, float width, float height);
  DeviceRect drawSquare(int mode, float x, float y, float side);
  // A circle of radius r in units of the height, round on the device.
  void drawCircle(float x, float y, float r);
  // The shape scaled to the given width and placed at (x, y): mode 2 filled, mode 1 its closed
  // outline. At most the first 20 points are used; a shape without points or without width draws
  // nothing and returns the point (x, y).
  DeviceRect drawPolygon(int mode, float x, float y, float size,
                         std::span<const ShapePoint> points);
  DeviceRect drawText(float x, float y, const std::string& text);
  // A label centred on x with its top at y: on the screen written in the label font on black and
  // copied in one transfer (modes 1 and 3 opaque, any other exclusive-or so that drawing it twice
  // removes it); on paper in stroke text.
  // Returns the rectangle it covered on the screen (none on paper).
  DeviceRect drawLabel(float x, float y, const std::string& text, int r, int g, int b, int mode);
  void drawStrokeText(float x, float y, float size, const std::string& text);
  DeviceRect drawStrokeTextAspect(float x, float y, float size, const std::string& text);
  WorldRect measureStrokeText(float size, const std::string& text);
  // The bitmap at its own size with its top-left corner at (x, y), or stretched over the device
  // rectangle. Returns 1, or 0 when there is no such bitmap.
  int drawBitmapStretched(int id, float x, float y, std::uint32_t operation);
  int drawBitmapStretched(int id, const DeviceRect& rect, std::uint32_t operation);
  // Reads the stroke font at its first use; whether it is loaded.
  bool loadStrokeFont();

  // Drawing in device pixels.
  void drawRectDevice(int x1, int y1, int x2, int y2);
  void fillRectDevice(int x1, int y1, int x2, int y2);
  void ellipseDevice(int left, int top, int right, int bottom);

  // Pens, brushes, fonts and raster operations. On paper black and white pens are exchanged
  // (and yellow drawn black), fonts stay as they are and only copying is done.
  void setPenColor(int r, int g, int b);
  void setBrushColor(int r, int g, int b);
  void setFont(int charSet, int pitchAndFamily, const std::string& face, int height,
               int backgroundMode, int textR, int textG, int textB, int bkR, int bkG, int bkB);
  int getROP() const;
  int setROP(int mode);

 private:
  // Walks the glyphs of the text: point(x offset, y offset, starts a stroke) for each glyph point,
  // relative to the pen position and the base line, and advance(width) after each glyph.
  template <class Point, class Advance>
  void walkStrokeText(float size, const std::string& text, Point&& point, Advance&& advance);
  void fontMessage(const char* text) const;

  CanvasHost* host_;
  InterpreterClient* interpreter_ = nullptr;
  std::unique_ptr<DeviceContext> own_;
  DeviceContext* drawing_ = nullptr;
  std::string startDirectory_;
  Geometry geometry_;
  int fixedDepth_ = 0;
  std::optional<DeviceRect> clip_;
  std::optional<DeviceRect> narrowed_;
  int penR_ = 0, penG_ = 0, penB_ = 0;
  int brushR_ = 0, brushG_ = 0, brushB_ = 0;
  StrokeFont font_;
  bool fontLoaded_ = false;
  bool fontOpenReported_ = false;
};

}  // namespace quor
