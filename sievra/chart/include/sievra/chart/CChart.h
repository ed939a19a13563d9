#pragma once
// The filter designer's drawing surface: a world of 100 x 100 units mapped onto its host (the
// plot frame) and scaled by a zoom factor, with lines, rectangles and text in world units and
// cached pens, brushes and fonts. Each drawing pass borrows a QPainter: the plot's back buffer,
// a test image, later the printer. Antialiasing is off and the old edge rules hold (a line leaves
// out its last pixel, a rectangle its right and bottom edge), so an outline drawn twice in
// exclusive-or leaves the picture as it was.

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace sievra {

// Colours as 0x00BBGGRR.
using ColorRef = std::uint32_t;

inline constexpr ColorRef Black = 0x000000;
inline constexpr ColorRef White = 0xFFFFFF;
inline constexpr ColorRef Red = 0x0000FF;
inline constexpr ColorRef Green = 0x00FF00;
inline constexpr ColorRef Blue = 0xFF0000;
inline constexpr ColorRef Yellow = 0x00FFFF;
inline constexpr ColorRef Cyan = 0xFFFF00;

QColor toQColor(ColorRef color);

// Pen styles, brush styles and hatches by their old numbers.
enum PenStyle : int {
  PenSolid = 0,
  PenDash = 1,
  PenDot = 2,
  PenDashDot = 3,
  PenDashDotDot = 4,
  PenNull = 5
};
enum BrushStyle : int { BrushSolid = 0, BrushHollow = 1, BrushHatched = 2 };
enum BackgroundMode : int { Transparent = 1, Opaque = 2 };
// Drawing modes (ROP2) 1 to 16; these are the ones the program names.
enum DrawMode : int { DrawXorPen = 7, DrawCopyPen = 13 };
// Pitch and family of the font descriptions: the family in the high nibble.
inline constexpr int RomanFamily = 0x10;

// Rounds half away from zero, as device coordinates are.
int roundToDevice(double value);

class CChartPoint {
 public:
  CChartPoint() = default;
  CChartPoint(double x, double y);

  double x = 0.0;
  double y = 0.0;
  int ix = 0;  // rounded copies
  int iy = 0;
};

class CChartRange {
 public:
  CChartRange() = default;
  CChartRange(const CChartPoint& start, const CChartPoint& end) : start(start), end(end) {}

  CChartPoint start;
  CChartPoint end;
  QRect device;  // what a drawing operation covered
};

struct LogPen {
  int style = PenSolid;
  int width = 1;
  ColorRef color = White;
  bool operator==(const LogPen&) const = default;
};

struct LogBrush {
  int style = BrushSolid;
  ColorRef color = Black;
  int hatch = 0;
  bool operator==(const LogBrush&) const = default;
};

struct LogFont {
  int height = 0;  // negative: character height in device units
  int weight = 400;
  int pitchAndFamily = RomanFamily;
  std::string face;
  bool operator==(const LogFont&) const = default;
};

// One text the chart drew, for tests that read the plot's labels.
struct ChartText {
  CChartPoint at;
  std::string text;
};

class CChart {
 public:
  // hostSize: the client size of the host window in device units.
  explicit CChart(QSize hostSize);
  CChart(const CChart&) = delete;
  CChart& operator=(const CChart&) = delete;

  // Lends a painter to the chart for the lifetime of the pass; operations outside a pass only
  // compute their device rectangles.
  class DrawingPass {
   public:
    DrawingPass(CChart& chart, QPainter& painter);
    ~DrawingPass();
    DrawingPass(const DrawingPass&) = delete;
    DrawingPass& operator=(const DrawingPass&) = delete;

   private:
    CChart& chart_;
  };

  QPoint mapToDevice(const CChartPoint& point) const;
  CChartPoint mapToWorld(double deviceX, double deviceY) const;

  // Clamped to 0.1 to 10; returns 1 when the zoom changed, else 0.
  int setZoom(double zoom);
  double zoom() const { return zoom_; }
  QSize size() const { return extents_; }
  // The host window's parent is maximised: it refuses to shrink the world below the host.
  void setHostMaximised(std::function<bool()> query) { hostMaximised_ = std::move(query); }
  // Called when a zoom change needs the host redrawn.
  void setInvalidateHost(std::function<void()> invalidate) {
    invalidateHost_ = std::move(invalidate);
  }

  // Each returns the previous value.
  int setBackgroundMode(int mode);
  ColorRef setBackgroundColor(ColorRef color);
  int setDrawMode(int mode);
  LogFont selectFont(const LogFont& font);
  LogFont selectFont(int pitchAndFamily, const std::string& face, int height);
  LogPen selectPen(int style, int width, ColorRef color);
  LogBrush selectBrush(int style, ColorRef color, int hatch = 0);

  QPoint moveTo(const CChartPoint& point);
  QRect lineTo(const CChartPoint& point);
  QRect drawLine(const CChartPoint& from, const CChartPoint& to);
  // mode 1 computes only, 2 outlines with the pen, 3 fills with the brush, 4 both.
  QRect drawRectangle(CChartRange& range, int mode);
  // Text in the selected font at sizeFactor times the default height times the zoom (the
  // default height for 0), centred vertically on the point; the pen colour is the text colour,
  // the brush colour its background unless transparent.
  QRect drawText(const CChartPoint& at, const std::string& text, double sizeFactor,
                 bool transparent);

  int defaultFontHeight() const { return defaultFontHeight_; }
  // The off-screen bitmap that printing draws through: only its size is kept.
  QSize dibSize() const { return dibSize_; }

  // How many pens, brushes and fonts were made: a description equal to the current one makes none.
  int penCreations() const { return penCreations_; }
  int brushCreations() const { return brushCreations_; }
  int fontCreations() const { return fontCreations_; }
  void setTextLog(std::vector<ChartText>* log) { textLog_ = log; }

 private:
  void recomputeScales();
  void applyState();
  QRect widenedByPen(QRect rect) const;
  QFont makeFont(const LogFont& font) const;

  QSize extents_;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  double zoom_ = 1.0;
  QPoint position_;
  QRect clip_;
  int backgroundMode_ = Opaque;
  int drawMode_ = DrawCopyPen;
  ColorRef backgroundColor_ = Black;
  int defaultFontHeight_ = -16;
  QSize dibSize_;

  LogPen logPen_;
  QPen pen_;
  LogBrush logBrush_;
  QBrush brush_;
  LogFont logFont_;
  QFont font_;
  // The selected face at the height a text asks for.
  LogFont textLogFont_;
  QFont textFont_;
  bool textFontMade_ = false;
  int penCreations_ = 0;
  int brushCreations_ = 0;
  int fontCreations_ = 0;

  QPainter* painter_ = nullptr;
  bool stateDirty_ = true;
  std::vector<ChartText>* textLog_ = nullptr;
  std::function<bool()> hostMaximised_;
  std::function<void()> invalidateHost_;
};

}  // namespace sievra
