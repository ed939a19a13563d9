/*
 * Turns drawing calls into QPainter operations without applying raster operations: shapes cover
 * what lies below them, and images are laid on with black as transparent. Pen, brush, font and
 * colours are held here and handed to the painter just before use, because shapes and text share
 * the painter's one pen. The painter must stay active for the whole life of the object, since the
 * constructor saves its state and the destructor restores it.
 */
#include "quor/model/dc/PrinterDC.h"

#include <QFontMetrics>
#include <QPen>
#include <QPolygon>
#include <QString>

namespace quor {
namespace {

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The rectangle that a one-pixel outline drawn by QPainter makes cover [left, right - 1] x
// [top, bottom - 1].
QRect outlineRect(int left, int top, int right, int bottom) {
  // The outline reaches one pixel past the width and height QPainter is given, so both are cut by
  // 1. (2, 1, 6, 4) becomes width 3 and height 2 at (2, 1), covering columns 2 to 5 and rows 1 to
  // 3.
  DeviceRect r = DeviceRect{left, top, right, bottom}.normalized();
  return QRect(r.left, r.top, r.width() - 1, r.height() - 1);
}

}  // namespace

PrinterDC::PrinterDC(QPainter& painter)
    : painter_(&painter),
      pen_(qRgb(0, 0, 0)),
      brush_(qRgb(255, 255, 255)),
      font_(TextFont::labelFont()),
      textColor_(qRgb(0, 0, 0)),
      bkColor_(qRgb(255, 255, 255)),
      bkMode_(bkMode::Opaque) {
  painter_->save();
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Any save made on the painter in between has to be restored first, or this pops the wrong state.
PrinterDC::~PrinterDC() { painter_->restore(); }

// Answers CopyPen whatever is asked, and stores nothing.
int PrinterDC::setRop2(int) { return rop2::CopyPen; }

void PrinterDC::setClipRect(const std::optional<DeviceRect>& clip) {
  if (clip) {
    DeviceRect r = clip->normalized();
    painter_->setClipRect(QRect(r.left, r.top, r.width(), r.height()));
  } else {
    // This also switches off a clip the painter had before, until the destructor restores it.
    painter_->setClipping(false);
  }
}

void PrinterDC::usePenAndBrush(bool fill) {
  QPen pen{QColor(pen_)};
  // A cosmetic pen of width 0 stays one device pixel wide under any painter transform.
  pen.setWidth(0);
  pen.setCosmetic(true);
  painter_->setPen(pen);
  painter_->setBrush(fill ? QBrush(QColor(brush_)) : QBrush(Qt::NoBrush));
}

void PrinterDC::lineTo(int x, int y) {
  DevicePoint from = position_;
  position_ = {x, y};
  // QPainter would leave a dot for a line of no length.
  if (from == position_) return;
  usePenAndBrush(false);
  painter_->drawLine(QPoint(from.x, from.y), QPoint(x, y));
}

void PrinterDC::rectangle(int left, int top, int right, int bottom) {
  if (left == right || top == bottom) return;
  usePenAndBrush(true);
  painter_->drawRect(outlineRect(left, top, right, bottom));
}

void PrinterDC::ellipse(int left, int top, int right, int bottom) {
  if (left == right || top == bottom) return;
  usePenAndBrush(true);
  painter_->drawEllipse(outlineRect(left, top, right, bottom));
}

void PrinterDC::polygon(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const DevicePoint& p : points) polygon << QPoint(p.x, p.y);
  usePenAndBrush(true);
  painter_->drawPolygon(polygon, Qt::OddEvenFill);
}

DeviceSize PrinterDC::textExtent(std::string_view text) const { return textExtent(text, font_); }

DeviceSize PrinterDC::textExtent(std::string_view text, const TextFont& font) const {
  // Measures for the painter's own device, whose resolution may differ from the screen's.
  QFontMetrics metrics(toQFont(font), painter_->device());
  return {metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

void PrinterDC::textOut(int x, int y, std::string_view text) {
  QFont qfont = toQFont(font_);
  QFontMetrics metrics(qfont, painter_->device());
  QString s = toQString(text);
  if (bkMode_ == bkMode::Opaque) {
    painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                       QColor(bkColor_));
  }
  painter_->setFont(qfont);
  painter_->setPen(QColor(textColor_));
  painter_->drawText(QPoint(x, y + metrics.ascent()), s);
}

void PrinterDC::blit(int x, int y, const QImage& source, std::uint32_t) {
  if (source.isNull()) return;
  QImage glyph = source.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < glyph.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(row));
    for (int col = 0; col < glyph.width(); ++col) {
      // Combining black with the destination by or or exclusive-or changes nothing, and alpha 0
      // has the same effect here. Other pixels become fully opaque. glyph detaches from source on
      // writing, so the caller's image stays as it was.
      line[col] = (line[col] & 0x00FFFFFFu) == 0 ? 0u : (line[col] | 0xFF000000u);
    }
  }
  painter_->drawImage(QPoint(x, y), glyph);
}

}  // namespace quor
