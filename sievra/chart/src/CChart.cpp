#include "sievra/chart/CChart.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>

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
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setClipRect(chart.clip_);
  chart.painter_ = &painter;
  chart.stateDirty_ = true;
}

CChart::DrawingPass::~DrawingPass() {
  chart_.painter_->restore();
  chart_.painter_ = nullptr;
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

void CChart::applyState() {
  if (!painter_ || !stateDirty_) return;
  painter_->setCompositionMode(compositionFor(drawMode_));
  painter_->setBackgroundMode(backgroundMode_ == Transparent ? Qt::TransparentMode
                                                             : Qt::OpaqueMode);
  painter_->setBackground(QBrush(toQColor(backgroundColor_)));
  painter_->setPen(pen_);
  painter_->setBrush(brush_);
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
    if (mode >= 3) painter_->fillRect(area, brush_);
    if (mode != 3 && area.width() > 0 && area.height() > 0) {
      painter_->setBrush(Qt::NoBrush);
      painter_->drawRect(QRect(left, top, area.width() - 1, area.height() - 1));
      painter_->setBrush(brush_);
    }
  }
  return range.device;
}

QRect CChart::drawText(const CChartPoint& at, const std::string& text, double sizeFactor,
                       bool transparent) {
  int height = sizeFactor == 0.0 ? defaultFontHeight_
                                 : roundToDevice(sizeFactor * defaultFontHeight_ * zoom_);
  LogFont textFont = logFont_;
  textFont.height = height;
  if (!textFontMade_ || !(textFont == textLogFont_)) {
    textLogFont_ = textFont;
    textFont_ = makeFont(textFont);
    textFontMade_ = true;
    ++fontCreations_;
  }
  QFontMetrics metrics(textFont_);
  QString qtext = QString::fromStdString(text);
  QPoint p = mapToDevice(at);
  QRect rect(p.x(), p.y() - metrics.height() / 2, metrics.horizontalAdvance(qtext),
             metrics.height());
  if (painter_) {
    applyState();
    painter_->setFont(textFont_);
    painter_->setPen(toQColor(logPen_.color));
    painter_->setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    painter_->setBackground(QBrush(toQColor(logBrush_.color)));
    painter_->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, qtext);
    stateDirty_ = true;
  }
  if (textLog_) textLog_->push_back({at, text});
  return rect;
}

}  // namespace sievra
