#include "sievra/chart/CChart.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <tuple>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "strokeGlyphs.h"

namespace sievra {
namespace {

QPainter::CompositionMode compositionFor(int drawMode) {
  switch (drawMode) {
    case 1:
      return QPainter::RasterOp_ClearDestination;
    case 2:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3:
      return QPainter::RasterOp_NotSourceAndDestination;
    case 4:
      return QPainter::RasterOp_NotSource;
    case 5:
      return QPainter::RasterOp_SourceAndNotDestination;
    case 6:
      return QPainter::RasterOp_NotDestination;
    case 7:
      return QPainter::RasterOp_SourceXorDestination;
    case 8:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9:
      return QPainter::RasterOp_SourceAndDestination;
    case 10:
      return QPainter::RasterOp_NotSourceXorDestination;
    case 11:
      return QPainter::CompositionMode_Destination;
    case 12:
      return QPainter::RasterOp_NotSourceOrDestination;
    case 14:
      return QPainter::RasterOp_SourceOrNotDestination;
    case 15:
      return QPainter::RasterOp_SourceOrDestination;
    case 16:
      return QPainter::RasterOp_SetDestination;
  }
  return QPainter::CompositionMode_SourceOver;
}

// How a bitmap is laid onto the device in each drawing mode: the raster operation that goes with
// the mode, copy for those without one.
QPainter::CompositionMode rasterOperationFor(int drawMode) {
  switch (drawMode) {
    case 1:
      return QPainter::RasterOp_ClearDestination;  // BLACKNESS
    case 2:
      return QPainter::RasterOp_NotSourceAndNotDestination;  // NOTSRCERASE
    case 4:
      return QPainter::RasterOp_NotSource;  // NOTSRCCOPY
    case 5:
      return QPainter::RasterOp_SourceAndNotDestination;  // SRCERASE
    case 6:
      return QPainter::RasterOp_NotDestination;  // DSTINVERT
    case 7:
      return QPainter::RasterOp_SourceXorDestination;  // SRCINVERT
    case 9:
      return QPainter::RasterOp_SourceAndDestination;  // SRCAND
    case 12:
      return QPainter::RasterOp_NotSourceOrDestination;  // MERGEPAINT
    case 15:
      return QPainter::RasterOp_SourceOrDestination;  // SRCPAINT
    case 16:
      return QPainter::RasterOp_SetDestination;  // WHITENESS
  }
  return QPainter::CompositionMode_SourceOver;  // SRCCOPY
}

Qt::PenStyle penStyleFor(int style) {
  switch (style) {
    case PenDash:
      return Qt::DashLine;
    case PenDot:
      return Qt::DotLine;
    case PenDashDot:
      return Qt::DashDotLine;
    case PenDashDotDot:
      return Qt::DashDotDotLine;
    case PenNull:
      return Qt::NoPen;
  }
  return Qt::SolidLine;
}

Qt::BrushStyle hatchFor(int hatch) {
  switch (hatch) {
    case 1:
      return Qt::VerPattern;
    case 2:
      return Qt::FDiagPattern;
    case 3:
      return Qt::BDiagPattern;
    case 4:
      return Qt::CrossPattern;
    case 5:
      return Qt::DiagCrossPattern;
  }
  return Qt::HorPattern;
}

// Only one zoom change runs at a time, whichever chart it is on: a redraw it triggers must not
// zoom again.
bool zoomRunning = false;

}  // namespace

QColor toQColor(ColorRef color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

int roundToDevice(double value) {
  double rounded = value >= 0.0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
  if (std::isnan(rounded)) return 0;
  return static_cast<int>(
      std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

CChartPoint::CChartPoint(double x, double y)
    : x(x), y(y), ix(roundToDevice(x)), iy(roundToDevice(y)) {}

CChart::CChart(QSize hostSize) : extents_(hostSize), clip_(QPoint(0, 0), hostSize) {
  if (hostSize.width() > 0) aspect_ = static_cast<double>(hostSize.height()) / hostSize.width();
  selectPen(PenSolid, 1, White);
  selectBrush(BrushSolid, Black);
  int screenWidth = 0;
  double dpiY = 96.0;
  if (QGuiApplication::instance()) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      screenWidth = screen->size().width();
      dpiY = screen->logicalDotsPerInchY();
    }
  }
  int dibWidth = std::max(2000, screenWidth);
  dibSize_ = QSize(dibWidth, dibWidth * 3 / 4);
  // Twelve points on this screen, as a character height.
  defaultFontHeight_ = -roundToDevice(12.0 * dpiY / 72.0);
  selectFont(RomanFamily, "Roman", defaultFontHeight_);
  recomputeScales();
}

CChart::DrawingPass::DrawingPass(CChart& chart, QPainter& painter) : chart_(chart) {
  chart.borrow(painter, true);
}

CChart::DrawingPass::~DrawingPass() { chart_.giveBack(); }

void CChart::borrow(QPainter& painter, bool clip) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  // The host's rectangle bounds the screen; paper has its own edges.
  if (clip && !printing_) painter.setClipRect(clip_);
  painter_ = &painter;
  stateDirty_ = true;
}

void CChart::giveBack() {
  if (!painter_) return;
  painter_->restore();
  painter_ = nullptr;
}

void CChart::recomputeScales() {
  scaleX_ = extents_.width() * zoom_ * 0.01;
  scaleY_ = extents_.height() * zoom_ * 0.01;
}

QPoint CChart::mapToDevice(const CChartPoint& point) const {
  return QPoint(roundToDevice(point.x * scaleX_), roundToDevice(point.y * scaleY_));
}

CChartPoint CChart::mapToWorld(double deviceX, double deviceY) const {
  return CChartPoint(deviceX / scaleX_, deviceY / scaleY_);
}

int CChart::setZoom(double zoom) {
  if (zoomRunning) return 0;
  zoomRunning = true;
  struct Done {
    ~Done() { zoomRunning = false; }
  } done;
  zoom = std::isnan(zoom) ? 0.1 : std::clamp(zoom, 0.1, 10.0);
  if (hostMaximised_ && zoom < zoom_ && hostMaximised_()) {
    bool smallerThanHost =
        extents_.width() * zoom < extents_.width() || extents_.height() * zoom < extents_.height();
    if (smallerThanHost) return 0;
  }
  if (zoom == zoom_) return 0;
  zoom_ = zoom;
  recomputeScales();
  if (invalidateHost_) invalidateHost_();
  return 1;
}

int CChart::setBackgroundMode(int mode) {
  int previous = backgroundMode_;
  backgroundMode_ = mode;
  stateDirty_ = true;
  return previous;
}

ColorRef CChart::setBackgroundColor(ColorRef color) {
  ColorRef previous = backgroundColor_;
  backgroundColor_ = color;
  stateDirty_ = true;
  return previous;
}

int CChart::setDrawMode(int mode) {
  int previous = drawMode_;
  if (mode >= 1 && mode <= 16) drawMode_ = mode;
  stateDirty_ = true;
  return previous;
}

QFont CChart::makeFont(const LogFont& font) const {
  QFont qfont;
  bool roman = (font.pitchAndFamily & 0xF0) == RomanFamily;
  QStringList families{QString::fromStdString(font.face)};
  // Nothing on this desktop is called "Roman"; the serif face stands in for it.
  if (roman) families.append(QStringLiteral("DejaVu Serif"));
  qfont.setFamilies(families);
  qfont.setStyleHint(roman ? QFont::Serif : QFont::AnyStyle, QFont::NoAntialias);
  qfont.setPixelSize(std::max(1, std::abs(font.height)));
  qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  return qfont;
}

LogFont CChart::selectFont(const LogFont& font) {
  LogFont previous = logFont_;
  if (fontCreations_ == 0 || !(font == logFont_)) {
    logFont_ = font;
    font_ = makeFont(font);
    ++fontCreations_;
    stateDirty_ = true;
  }
  return previous;
}

LogFont CChart::selectFont(int pitchAndFamily, const std::string& face, int height) {
  return selectFont(LogFont{height, 400, pitchAndFamily, face});
}

LogPen CChart::selectPen(int style, int width, ColorRef color) {
  LogPen previous = logPen_;
  LogPen wanted{style, width, color};
  if (penCreations_ == 0 || !(wanted == logPen_)) {
    logPen_ = wanted;
    pen_ = QPen(toQColor(color));
    pen_.setStyle(penStyleFor(style));
    if (width > 1) {
      pen_.setWidth(width);
      pen_.setCapStyle(Qt::RoundCap);
      pen_.setJoinStyle(Qt::RoundJoin);
    } else {
      // A one-pixel line leaves out its last pixel, so that outlines can be drawn twice in XOR.
      pen_.setWidth(1);
      pen_.setCapStyle(Qt::FlatCap);
    }
    ++penCreations_;
    stateDirty_ = true;
  }
  return previous;
}

LogBrush CChart::selectBrush(int style, ColorRef color, int hatch) {
  LogBrush previous = logBrush_;
  LogBrush wanted{style, color, hatch};
  if (brushCreations_ == 0 || !(wanted == logBrush_)) {
    logBrush_ = wanted;
    if (style == BrushHollow)
      brush_ = QBrush(Qt::NoBrush);
    else if (style == BrushHatched)
      brush_ = QBrush(toQColor(color), hatchFor(hatch));
    else
      brush_ = QBrush(toQColor(color));
    ++brushCreations_;
    stateDirty_ = true;
  }
  return previous;
}

QColor CChart::penColor() const {
  ColorRef color = logPen_.color & 0xFFFFFF;
  if (printing_) {
    if (color == White || color == Yellow) return Qt::black;
    if (color == Black) return Qt::white;
  }
  return toQColor(color);
}

QColor CChart::brushColor() const {
  ColorRef color = logBrush_.color & 0xFFFFFF;
  if (printing_ && color == Black) return Qt::white;
  return toQColor(color);
}

void CChart::applyState() {
  if (!painter_ || !stateDirty_) return;
  painter_->setCompositionMode(compositionFor(effectiveDrawMode()));
  painter_->setBackgroundMode(backgroundMode_ == Transparent ? Qt::TransparentMode
                                                             : Qt::OpaqueMode);
  painter_->setBackground(QBrush(printing_ ? QColor(Qt::white) : toQColor(backgroundColor_)));
  QPen pen = pen_;
  pen.setColor(penColor());
  painter_->setPen(pen);
  QBrush brush = brush_;
  if (brush.style() != Qt::NoBrush) brush.setColor(brushColor());
  painter_->setBrush(brush);
  painter_->setFont(font_);
  stateDirty_ = false;
}

QRect CChart::widenedByPen(QRect rect) const {
  int w = std::max(1, logPen_.width);
  return rect.adjusted(-(w / 2), -(w / 2), (w - 1) / 2, (w - 1) / 2);
}

QPoint CChart::moveTo(const CChartPoint& point) {
  position_ = mapToDevice(point);
  return position_;
}

QRect CChart::lineTo(const CChartPoint& point) {
  QPoint from = position_;
  QPoint to = mapToDevice(point);
  position_ = to;
  if (painter_ && from != to) {
    applyState();
    painter_->drawLine(from, to);
  }
  return widenedByPen(QRect(from, to).normalized());
}

QRect CChart::drawLine(const CChartPoint& from, const CChartPoint& to) {
  moveTo(from);
  return lineTo(to);
}

QRect CChart::polyline(const std::vector<CChartPoint>& points, std::vector<QRect>* covered) {
  if (points.empty()) return {};
  // A run of lines shares one rectangle while that stays close to the lines: a few short ones,
  // not the corner of a long L.
  constexpr std::size_t RunLength = 8;
  auto area = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
  long long runArea = 0;
  const bool direct = painter_ && !printing_ && effectiveDrawMode() == DrawCopyPen;
  std::vector<QPoint> device;
  device.reserve(points.size());
  QRect all;
  QRect run;
  std::size_t inRun = 0;
  moveTo(points.front());
  device.push_back(position_);
  for (std::size_t i = 1; i < points.size(); ++i) {
    QPoint from = position_;
    QRect rect = direct ? (moveTo(points[i]), widenedByPen(QRect(from, position_).normalized()))
                        : lineTo(points[i]);
    if (position_ == from) continue;  // a single line of no length draws nothing either
    if (direct) device.push_back(position_);
    all |= rect;
    if (!covered) continue;
    if (inRun > 0 && area(run | rect) > 2 * (runArea + area(rect)) + 64) {
      covered->push_back(run);
      run = QRect();
      runArea = 0;
      inRun = 0;
    }
    run |= rect;
    runArea += area(rect);
    if (++inRun == RunLength) {
      covered->push_back(run);
      run = QRect();
      runArea = 0;
      inRun = 0;
    }
  }
  if (covered && inRun > 0) covered->push_back(run);
  if (direct && device.size() > 1) {
    applyState();
    if (logPen_.style != PenSolid || !stampLines(device)) {
      if (logPen_.width > 1 && logPen_.style == PenSolid) {
        painter_->drawPolyline(device.data(), static_cast<int>(device.size()));
      } else {
        // Thin lines are drawn one by one: in one batch, or as a polyline, the rasteriser mends
        // the pixels where two lines meet, and each would light a few that its lines do not. A
        // pattern starts afresh with every line.
        for (std::size_t i = 1; i < device.size(); ++i)
          painter_->drawLine(device[i - 1], device[i]);
      }
    }
  }
  return all;
}

namespace {
constexpr std::size_t MaxPreparedTexts = 256;
// Stamps for lines up to this long in each direction, and no more of them than this: a curve's
// lines come in a few hundred shapes, and the store stays within a few megabytes whatever the
// user drags.
constexpr int MaxStampLength = 256;
constexpr std::size_t MaxStamps = 2048;
}  // namespace

// A line between two whole device points lights the same pixels wherever it lies, thin or wide
// and round: its shape, rasterised once for each direction and length, is laid down again for
// every line of that direction and length. That is what drawing each line on its own gives, at
// a fraction of its cost.
const std::vector<QPoint>& CChart::lineStamp(QPoint delta) const {
  auto key = std::make_tuple(delta.x(), delta.y(), logPen_.width);
  auto found = lineStamps_.find(key);
  if (found != lineStamps_.end()) return found->second;
  if (lineStamps_.size() >= MaxStamps) lineStamps_.clear();
  const int margin = logPen_.width + 2;
  QPoint origin(margin + std::max(0, -delta.x()), margin + std::max(0, -delta.y()));
  QImage shape(std::abs(delta.x()) + 2 * margin + 1, std::abs(delta.y()) + 2 * margin + 1,
               QImage::Format_RGB32);
  shape.fill(Qt::black);
  {
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen = pen_;
    pen.setColor(Qt::white);
    painter.setPen(pen);
    painter.drawLine(origin, origin + delta);
  }
  std::vector<QPoint> pixels;
  for (int y = 0; y < shape.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
    for (int x = 0; x < shape.width(); ++x)
      if ((line[x] & 0xFFFFFF) != 0) pixels.emplace_back(x - origin.x(), y - origin.y());
  }
  return lineStamps_.emplace(key, std::move(pixels)).first->second;
}

bool CChart::stampLines(const std::vector<QPoint>& device) {
  QPaintDevice* target = painter_->device();
  if (!target || target->devType() != QInternal::Image ||
      painter_->transform().type() != QTransform::TxNone ||
      painter_->compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  QImage& image = *static_cast<QImage*>(target);
  if (image.format() != QImage::Format_RGB32) return false;
  QRect bounds = image.rect();
  if (painter_->hasClipping()) {
    QRegion clip = painter_->clipRegion();
    if (clip.rectCount() != 1) return false;
    bounds &= clip.boundingRect();
  }
  // A line that reaches the edge is clipped by the rasteriser, which may move its pixels: it is
  // drawn as such.
  const QRect inner = bounds.adjusted(logPen_.width + 2, logPen_.width + 2, -(logPen_.width + 2),
                                      -(logPen_.width + 2));
  const QRgb ink = penColor().rgb();
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (std::size_t i = 1; i < device.size(); ++i) {
    const QPoint from = device[i - 1];
    const QPoint to = device[i];
    // Long lines are few (the template's) and would only fill the store.
    const QPoint delta = to - from;
    if (!inner.contains(from) || !inner.contains(to) || std::abs(delta.x()) > MaxStampLength ||
        std::abs(delta.y()) > MaxStampLength) {
      painter_->drawLine(from, to);
      continue;
    }
    for (const QPoint& offset : lineStamp(delta)) {
      QPoint p = from + offset;
      reinterpret_cast<QRgb*>(bits + p.y() * stride)[p.x()] = ink;
    }
  }
  return true;
}

QRect CChart::drawRectangle(CChartRange& range, int mode) {
  QPoint a = mapToDevice(range.start);
  QPoint b = mapToDevice(range.end);
  int left = std::min(a.x(), b.x());
  int right = std::max(a.x(), b.x());
  int top = std::min(a.y(), b.y());
  int bottom = std::max(a.y(), b.y());
  // Right and bottom are exclusive, as the old rectangles were.
  QRect area(left, top, right - left, bottom - top);
  range.device = mode == 3 ? area.adjusted(-2, -2, 2, 2) : widenedByPen(area);
  bool meets = right >= 0 && bottom >= 0 && left <= extents_.width() && top <= extents_.height();
  if (painter_ && meets && mode >= 2 && mode <= 4) {
    applyState();
    if (mode >= 3) painter_->fillRect(area, painter_->brush());
    if (mode != 3 && area.width() > 0 && area.height() > 0) {
      QBrush brush = painter_->brush();
      painter_->setBrush(Qt::NoBrush);
      painter_->drawRect(QRect(left, top, area.width() - 1, area.height() - 1));
      painter_->setBrush(brush);
    }
  }
  return range.device;
}

CChartRange CChart::drawText(const CChartPoint& at, const std::string& text, int mode,
                             double sizeFactor, bool transparent) {
  CChartRange range = mode == StrokeText ? drawStrokeText(at, text, sizeFactor)
                                         : drawFontText(at, QString::fromStdString(text), mode,
                                                        sizeFactor, transparent);
  if (textLog_) textLog_->push_back({at, text});
  return range;
}

CChartRange CChart::drawFontText(const CChartPoint& at, const QString& text, int mode,
                                 double sizeFactor, bool transparent) {
  int height = sizeFactor == 0.0 ? defaultFontHeight_
                                 : roundToDevice(sizeFactor * defaultFontHeight_ * zoom_);
  LogFont textFont = logFont_;
  textFont.height = height;
  if (!textFontMade_ || !(textFont == textLogFont_)) {
    textLogFont_ = textFont;
    textFont_ = makeFont(textFont);
    textFontMade_ = true;
    ++fontCreations_;
    preparedTexts_.clear();
  }
  // Laying a text out is most of what drawing it costs, and the plot's labels come back with
  // every redraw: each is laid out once for the font.
  if (preparedTexts_.size() >= MaxPreparedTexts) preparedTexts_.clear();
  auto [prepared, added] = preparedTexts_.try_emplace(text);
  QFontMetrics metrics(textFont_);
  if (added) {
    prepared->second.advance = metrics.horizontalAdvance(text);
    prepared->second.text.setText(text);
    prepared->second.text.setTextFormat(Qt::PlainText);
    prepared->second.text.prepare(QTransform(), textFont_);
  }
  QPoint p = mapToDevice(at);
  QRect rect(p.x(), p.y() - metrics.height() / 2, prepared->second.advance, metrics.height());
  if (painter_ && mode == BitmapText) {
    if (!rect.isEmpty()) layBitmapText(rect, text, transparent);
  } else if (painter_ && transparent && !printing_) {
    applyState();
    painter_->setFont(textFont_);
    painter_->setPen(penColor());
    painter_->drawStaticText(rect.topLeft(), prepared->second.text);
    stateDirty_ = true;
  } else if (painter_) {
    applyState();
    painter_->setFont(textFont_);
    painter_->setPen(penColor());
    painter_->setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    painter_->setBackground(QBrush(brushColor()));
    painter_->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    stateDirty_ = true;
  }
  CChartRange range(mapToWorld(rect.left(), rect.top()),
                    mapToWorld(rect.left() + rect.width(), rect.top() + rect.height()));
  range.device = rect;
  return range;
}

void CChart::layBitmapText(const QRect& rect, const QString& text, bool transparent) {
  auto paintText = [&](QImage& image, const QColor& background, const QColor& ink) {
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(textFont_);
    painter.setPen(ink);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  };
  applyState();
  QImage glyphs(rect.size(), QImage::Format_RGB32);
  if (!transparent) {
    paintText(glyphs, brushColor(), penColor());
    painter_->setCompositionMode(rasterOperationFor(effectiveDrawMode()));
    painter_->drawImage(rect.topLeft(), glyphs);
  } else {
    // The mask clears the glyphs' pixels and leaves the rest; the glyphs on black then or in.
    QImage mask(rect.size(), QImage::Format_RGB32);
    paintText(mask, Qt::white, Qt::black);
    paintText(glyphs, Qt::black, penColor());
    QPaintEngine* engine = painter_->paintEngine();
    if (engine && engine->hasFeature(QPaintEngine::RasterOpModes)) {
      painter_->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      painter_->drawImage(rect.topLeft(), mask);
      painter_->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      painter_->drawImage(rect.topLeft(), glyphs);
    } else {
      // Paper knows no raster operations: the glyphs alone, with the mask as their alpha.
      QImage overlay = glyphs.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < overlay.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(y));
        const auto* maskLine = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < overlay.width(); ++x)
          if ((maskLine[x] & 0xFFFFFF) != 0) line[x] = 0;
      }
      painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter_->drawImage(rect.topLeft(), overlay);
    }
  }
  stateDirty_ = true;
}

CChartRange CChart::drawStrokeText(const CChartPoint& at, const std::string& text,
                                   double sizeFactor) {
  const double size = (sizeFactor == 0.0 ? 1.0 : sizeFactor) * 0.45;
  const double unitX = 0.075 * size;
  // A world unit is longer across than down on a wide host; the glyphs keep their shape.
  const double unitY = scaleY_ > 0.0 ? unitX * scaleX_ / scaleY_ : unitX;
  double x = at.x;
  double top = at.y;
  double bottom = at.y;
  for (int code : strokeGlyphCodes(text)) {
    StrokeGlyph glyph = strokeGlyph(code);
    bool penUp = true;
    for (std::size_t w = 0; w + 1 < glyph.points.size(); w += 2) {
      std::int32_t gx = glyph.points[w];
      std::int32_t gy = glyph.points[w + 1];
      if (gx == StrokePenUp) {
        penUp = true;
        continue;
      }
      CChartPoint point(x + (gx - glyph.left) * unitX, at.y + gy * unitY);
      top = std::min(top, point.y);
      bottom = std::max(bottom, point.y);
      if (penUp)
        moveTo(point);
      else
        lineTo(point);
      penUp = false;
    }
    x += std::max(static_cast<double>(glyph.right - glyph.left), 0.01) * unitX;
  }
  CChartRange range(CChartPoint(at.x, top), CChartPoint(x, bottom));
  range.device = QRect(mapToDevice(range.start), mapToDevice(range.end)).normalized();
  return range;
}

void CChart::beginPrint(QPainter& painter) {
  screenExtents_ = extents_;
  screenAspect_ = aspect_;
  screenZoom_ = zoom_;
  // The bitmap's area cut to the host's shape, so that the plot keeps its proportions on paper.
  QSize area = dibSize_;
  if (aspect_ > 0.0) {
    if (area.height() > area.width() * aspect_)
      area.setHeight(roundToDevice(area.width() * aspect_));
    else
      area.setWidth(roundToDevice(area.height() / aspect_));
  }
  if (extents_.width() > 0) zoom_ *= static_cast<double>(area.width()) / extents_.width();
  extents_ = area;
  recomputeScales();
  printing_ = true;
  // A screen pass that is open meanwhile gets its painter back at endPrint.
  screenPainter_ = painter_;
  borrow(painter, false);
}

void CChart::endPrint() {
  if (!printing_) return;
  giveBack();
  painter_ = screenPainter_;
  screenPainter_ = nullptr;
  printing_ = false;
  extents_ = screenExtents_;
  aspect_ = screenAspect_;
  zoom_ = screenZoom_;
  recomputeScales();
  stateDirty_ = true;
}

QImage CChart::createDibSection(int width, int height, int bitsPerPixel) const {
  int error = 0;
  QImage image;
  if (width <= 0 || height <= 0) {
    error = EINVAL;
  } else {
    switch (bitsPerPixel) {
      case 1:
        image = QImage(width, height, QImage::Format_Mono);
        if (!image.isNull()) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        break;
      case 4:
        image = QImage(width, height, QImage::Format_Indexed8);
        if (!image.isNull())
          image.setColorTable({qRgb(0, 0, 0), qRgb(0, 0, 128), qRgb(0, 128, 0), qRgb(0, 128, 128),
                               qRgb(128, 0, 0), qRgb(128, 0, 128), qRgb(128, 128, 0),
                               qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(0, 0, 255),
                               qRgb(0, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 0),
                               qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)});
        break;
      case 8:
        image = QImage(width, height, QImage::Format_Indexed8);
        if (!image.isNull()) image.setColorTable(createHalftonePalette());
        break;
      case 16:
        image = QImage(width, height, QImage::Format_RGB555);
        break;
      case 32:
        image = QImage(width, height, QImage::Format_RGB32);
        break;
      default:
        error = EINVAL;
    }
    if (!error && image.isNull()) error = ENOMEM;
  }
  if (error) {
    platform::showMessage(platform::MessageOwner::none(), "Error",
                          platform::formatNumber("Error %d", error));
    return {};
  }
  image.fill(0);
  return image;
}

QList<QRgb> CChart::createHalftonePalette() {
  QList<QRgb> palette;
  palette.reserve(256);
  for (int i = 0; i < 256; ++i)
    palette.append(qRgb((i % 8) * 32, ((i / 8) % 8) * 32, (i / 64) * 64));
  return palette;
}

}  // namespace sievra
