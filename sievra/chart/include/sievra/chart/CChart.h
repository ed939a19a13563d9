#pragma once
// The filter designer's drawing surface: a world of 100 x 100 units mapped onto its host (the
// plot frame) and scaled by a zoom factor, with lines, rectangles and text in world units and
// cached pens, brushes and fonts. Each drawing pass borrows a QPainter: the plot's back buffer or
// a test image on the screen side, the printer's page between beginPrint and endPrint.
// Antialiasing is off and the old edge rules hold (a line leaves out its last pixel, a rectangle
// its right and bottom edge), so an outline drawn twice in exclusive-or leaves the picture as it
// was.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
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
// How drawText draws: in the selected font, through a bitmap of its own, or in line strokes.
enum TextMode : int { FontText = 1, BitmapText = 2, StrokeText = 3 };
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
  // The same pixels as moveTo the first point and lineTo each next one. On the screen in copy
  // mode without the chart's work per line: solid lines on an image from stamps of their shapes,
  // else wide solid pens as one polyline (joined, a cap at each end only) and the rest line by
  // line; paper and the other drawing modes get the chart's single lines. When `covered` is
  // given, it receives device rectangles that hold every pixel drawn (to within a pixel), one for
  // each run of a few lines.
  QRect polyline(const std::vector<CChartPoint>& points, std::vector<QRect>* covered = nullptr);
  // mode 1 computes only, 2 outlines with the pen, 3 fills with the brush, 4 both.
  QRect drawRectangle(CChartRange& range, int mode);
  // FontText and BitmapText: the selected face at sizeFactor times the default height times the
  // zoom (the default height for 0), centred vertically on the point, in the pen colour on the
  // brush colour unless transparent. BitmapText lays a bitmap of the text on with the raster
  // operation of the drawing mode, through a mask when transparent. StrokeText draws the glyphs
  // of the built-in vector font as lines with the pen, at sizeFactor (1 for 0) times 0.45.
  // The range holds the text's world extent and its device rectangle.
  CChartRange drawText(const CChartPoint& at, const std::string& text, int mode, double sizeFactor,
                       bool transparent);

  int defaultFontHeight() const { return defaultFontHeight_; }
  // The selected font as drawn.
  const QFont& font() const { return font_; }
  // The off-screen bitmap's size, which printing takes as its drawing area: only the size is kept.
  QSize dibSize() const { return dibSize_; }

  // Printing: the extents become the bitmap's size cut to the host's aspect, the zoom follows the
  // width, and the chart draws on the page's painter with paper colours (white and yellow pens
  // black, a black pen and brush white, a white background, copy mode only) until endPrint,
  // which gives back the screen's extents and zoom.
  void beginPrint(QPainter& painter);
  void endPrint();
  bool printing() const { return printing_; }

  // A bitmap of the given bit count: 1 black and white, 4 the sixteen standard colours, 8 the
  // halftone colours, 16 five bits a channel, 32 eight. Anything else, or no memory, shows
  // "Error <errno>" and gives a null image.
  QImage createDibSection(int width, int height, int bitsPerPixel) const;
  // 256 colours: red (i mod 8) * 32, green ((i / 8) mod 8) * 32, blue (i / 64) * 64.
  static QList<QRgb> createHalftonePalette();

  // How many pens, brushes and fonts were made: a description equal to the current one makes none.
  int penCreations() const { return penCreations_; }
  int brushCreations() const { return brushCreations_; }
  int fontCreations() const { return fontCreations_; }
  void setTextLog(std::vector<ChartText>* log) { textLog_ = log; }

 private:
  void recomputeScales();
  void applyState();
  void borrow(QPainter& painter, bool clip);
  void giveBack();
  QRect widenedByPen(QRect rect) const;
  QFont makeFont(const LogFont& font) const;
  // Colours as they come out: on paper the screen's white and black swap.
  QColor penColor() const;
  QColor brushColor() const;
  int effectiveDrawMode() const { return printing_ ? DrawCopyPen : drawMode_; }
  CChartRange drawFontText(const CChartPoint& at, const QString& text, int mode, double sizeFactor,
                           bool transparent);
  void layBitmapText(const QRect& rect, const QString& text, bool transparent);
  CChartRange drawStrokeText(const CChartPoint& at, const std::string& text, double sizeFactor);
  // Solid lines through the device points laid straight onto a plain image; false where the
  // painter is not on one.
  bool stampLines(const std::vector<QPoint>& device);
  const std::vector<QPoint>& lineStamp(QPoint delta) const;

  QSize extents_;
  double aspect_ = 1.0;  // height / width of the host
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
  struct PreparedText {
    int advance = 0;
    QStaticText text;
  };
  // Texts laid out in textFont_.
  std::unordered_map<QString, PreparedText> preparedTexts_;
  int penCreations_ = 0;
  int brushCreations_ = 0;
  int fontCreations_ = 0;

  bool printing_ = false;
  QSize screenExtents_;
  double screenAspect_ = 1.0;
  double screenZoom_ = 1.0;
  QPainter* screenPainter_ = nullptr;

  QPainter* painter_ = nullptr;
  bool stateDirty_ = true;
  std::vector<ChartText>* textLog_ = nullptr;
  // The pixels of a line from (0, 0), by its end and the pen's width.
  mutable std::map<std::tuple<int, int, int>, std::vector<QPoint>> lineStamps_;
  std::function<bool()> hostMaximised_;
  std::function<void()> invalidateHost_;
};

}  // namespace sievra
