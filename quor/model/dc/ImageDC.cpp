/*
 * Draws lines, shapes, text and images into a QImage owned by the caller, writing pixels itself
 * except for text, which goes through QPainter. A drawing call asks visibleBox which part of the
 * image it may touch, cuts its own bounds to that box, writes the pixels and reports the area to
 * markDirty. The damage gathers there until takeDirtyRect fetches and clears it. Pixels must be
 * made after visibleBox has run, because visibleBox may convert the image to 32-bit RGB and so
 * replace the buffer that Pixels points into.
 */
#include "quor/model/dc/ImageDC.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quor {
namespace {

constexpr std::uint32_t Opaque = 0xFF000000u;
constexpr std::uint32_t ColourBits = 0x00FFFFFFu;

// Raster operation of pen and brush pixels: colour bits only, the image stays opaque.
class Mix {
 public:
  // MergePen, code 15, gives table 14, whose bits 1, 2 and 3 add up to pen | destination in the
  // default branch. CopyPen, code 13, gives 12 and takes the short cut.
  explicit Mix(int code) : table_(static_cast<unsigned>(code - 1) & 0xF) {}

  std::uint32_t operator()(std::uint32_t pen, std::uint32_t destination) const {
    std::uint32_t result;
    switch (table_) {
      case 12:  // copy
        result = pen;
        break;
      case 6:  // exclusive or
        result = pen ^ destination;
        break;
      default:
        result = 0;
        if (table_ & 1) result |= ~pen & ~destination;
        if (table_ & 2) result |= ~pen & destination;
        if (table_ & 4) result |= pen & ~destination;
        if (table_ & 8) result |= pen & destination;
        break;
    }
    // Inverted terms such as ~pen flip the top byte too, so it is forced back to 0xFF, as
    // Format_RGB32 expects.
    return (result & ColourBits) | Opaque;
  }

 private:
  unsigned table_;
};

// Ternary raster operation of a block transfer, over brush, source and destination.
std::uint32_t mix3(std::uint8_t table, std::uint32_t brush, std::uint32_t source,
                   std::uint32_t destination) {
  std::uint32_t result = 0;
  switch (table) {
    case 0xCC:
      result = source;
      break;
    case 0x66:
      result = source ^ destination;
      break;
    case 0xEE:
      result = source | destination;
      break;
    // In index, bit 2 stands for the brush, bit 1 for the source and bit 0 for the destination.
    // MaskOut has table 0x22, so indexes 1 and 5 count: both need the destination set and the
    // source clear, one with the brush clear and one with it set, so the brush drops out.
    default:
      for (unsigned index = 0; index < 8; ++index) {
        if (!((table >> index) & 1)) continue;
        result |= ((index & 4) ? brush : ~brush) & ((index & 2) ? source : ~source) &
                  ((index & 1) ? destination : ~destination);
      }
      break;
  }
  return (result & ColourBits) | Opaque;
}

// Pixel access for the length of one drawing call.
class Pixels {
 public:
  // bits() detaches a shared QImage, so writes do not reach other copies of it.
  explicit Pixels(QImage& image) : bits_(image.bits()), stride_(image.bytesPerLine()) {}
  std::uint32_t& at(std::int64_t x, std::int64_t y) {
    return *reinterpret_cast<std::uint32_t*>(bits_ + y * stride_ + x * 4);
  }

 private:
  uchar* bits_;
  qsizetype stride_;
};

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Columns [first, last] of one row of an ellipse, or first > last when the row misses it.
struct Span {
  std::int64_t first = 0;
  std::int64_t last = -1;
  bool contains(std::int64_t x) const { return x >= first && x <= last; }
};

// The ellipse inscribed in [left, right) x [top, bottom) covers the pixels whose centres lie
// inside it.
class EllipseSpans {
 public:
  EllipseSpans(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
      : left_(left),
        top_(top),
        right_(right),
        bottom_(bottom),
        cx_((static_cast<double>(left) + static_cast<double>(right)) / 2.0),
        cy_((static_cast<double>(top) + static_cast<double>(bottom)) / 2.0),
        rx_((static_cast<double>(right) - static_cast<double>(left)) / 2.0),
        ry_((static_cast<double>(bottom) - static_cast<double>(top)) / 2.0) {}

  // Pixel centres lie at x + 0.5, so both crossings are moved by 0.5 and rounded inwards. For the
  // box (0, 0, 4, 4), row 0 has v = -0.75 and half = 1.32, which gives columns 1 to 2; row 1 has
  // half = 1.94 and gives 0 to 3. The box must not have zero height, since ry_ is a divisor.
  Span row(std::int64_t y) const {
    if (y < top_ || y >= bottom_) return {};
    double v = (static_cast<double>(y) + 0.5 - cy_) / ry_;
    double rest = 1.0 - v * v;
    if (rest < 0.0) return {};
    double half = rx_ * std::sqrt(rest);
    Span s{static_cast<std::int64_t>(std::ceil(cx_ - half - 0.5)),
           static_cast<std::int64_t>(std::floor(cx_ + half - 0.5))};
    s.first = std::max(s.first, left_);
    s.last = std::min(s.last, right_ - 1);
    return s;
  }

 private:
  std::int64_t left_, top_, right_, bottom_;
  double cx_, cy_, rx_, ry_;
};

}  // namespace

// Only a pointer to target is kept, so the image has to outlive this object.
ImageDC::ImageDC(QImage& target)
    : image_(&target),
      pen_(qRgb(0, 0, 0)),
      brush_(qRgb(255, 255, 255)),
      rop2_(rop2::CopyPen),
      font_(TextFont::labelFont()),
      textColor_(qRgb(0, 0, 0)),
      bkColor_(qRgb(255, 255, 255)),
      bkMode_(bkMode::Opaque) {}

DeviceRect ImageDC::takeDirtyRect() {
  DeviceRect dirty = dirty_;
  dirty_ = {};
  return dirty;
}

int ImageDC::setRop2(int code) {
  int previous = rop2_;
  // The range keeps code - 1 within the four bits that Mix reads.
  if (code >= rop2::Black && code <= rop2::White) rop2_ = code;
  return previous;
}

void ImageDC::setClipRect(const std::optional<DeviceRect>& clip) {
  if (clip) {
    clip_ = clip->normalized();
  } else {
    clip_.reset();
  }
}

// The clip is applied here and not in setClipRect, so it always meets the image's current size. A
// clip that misses the image gives an empty box, which callers must test for before they touch
// pixels.
PixelBox ImageDC::visibleBox() {
  if (image_->format() != QImage::Format_RGB32) {
    *image_ = image_->convertToFormat(QImage::Format_RGB32);
  }
  PixelBox box{0, 0, image_->width(), image_->height()};
  if (clip_) box = intersect(box, {clip_->left, clip_->top, clip_->right, clip_->bottom});
  return box;
}

void ImageDC::markDirty(const PixelBox& box) {
  if (box.isEmpty()) return;
  // Callers have already cut the box to the image, so narrowing to int loses nothing.
  DeviceRect r{static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
               static_cast<int>(box.bottom)};
  // An empty rectangle is replaced, not merged, or its own corner would stretch the union. Joining
  // (2, 2, 5, 5) with (8, 1, 9, 3) gives (2, 1, 9, 5).
  if (dirty_.isEmpty()) {
    dirty_ = r;
  } else {
    dirty_ = {std::min(dirty_.left, r.left), std::min(dirty_.top, r.top),
              std::max(dirty_.right, r.right), std::max(dirty_.bottom, r.bottom)};
  }
}

void ImageDC::lineTo(int x, int y) {
  DevicePoint from = position_;
  // The position moves before the early return, so a line that is clipped away still sets the
  // start of the next one.
  position_ = {x, y};
  PixelBox box = visibleBox();
  if (box.isEmpty()) return;
  Pixels pixels(*image_);
  Mix mix(rop2_);
  walkLine(from.x, from.y, x, y, box, [&](std::int64_t px, std::int64_t py) {
    std::uint32_t& p = pixels.at(px, py);
    p = mix(pen_, p);
  });
  // The 1 is added in 64 bits, so a coordinate at the int limit cannot overflow.
  markDirty(intersect(
      box, {std::min(from.x, x), std::min(from.y, y), std::int64_t{std::max(from.x, x)} + 1,
            std::int64_t{std::max(from.y, y)} + 1}));
}

void ImageDC::rectangle(int left, int top, int right, int bottom) {
  DeviceRect r = DeviceRect{left, top, right, bottom}.normalized();
  if (r.isEmpty()) return;
  // rr and b are the last column and row, inclusive. For (2, 1, 6, 4), rows 1 and 3 are all pen,
  // while row 2 is pen at columns 2 and 5 and brush at 3 and 4.
  const std::int64_t l = r.left, t = r.top, rr = std::int64_t{r.right} - 1,
                     b = std::int64_t{r.bottom} - 1;
  PixelBox box = intersect(visibleBox(), {l, t, rr + 1, b + 1});
  if (box.isEmpty()) return;
  Pixels pixels(*image_);
  Mix mix(rop2_);
  for (std::int64_t y = box.top; y < box.bottom; ++y) {
    if (y == t || y == b) {
      for (std::int64_t x = box.left; x < box.right; ++x)
        pixels.at(x, y) = mix(pen_, pixels.at(x, y));
      continue;
    }
    // box.left is never below l, so this holds only when the left edge has not been clipped off.
    if (l >= box.left) pixels.at(l, y) = mix(pen_, pixels.at(l, y));
    // In a rectangle one pixel wide both edges are the same column, and writing it twice would
    // cancel out under exclusive-or.
    if (rr != l && rr < box.right) pixels.at(rr, y) = mix(pen_, pixels.at(rr, y));
    for (std::int64_t x = std::max(l + 1, box.left); x < std::min(rr, box.right); ++x) {
      pixels.at(x, y) = mix(brush_, pixels.at(x, y));
    }
  }
  markDirty(box);
}

void ImageDC::ellipse(int left, int top, int right, int bottom) {
  DeviceRect r = DeviceRect{left, top, right, bottom}.normalized();
  if (r.isEmpty()) return;
  PixelBox box = intersect(visibleBox(), {r.left, r.top, r.right, r.bottom});
  if (box.isEmpty()) return;
  EllipseSpans spans(r.left, r.top, r.right, r.bottom);
  Pixels pixels(*image_);
  Mix mix(rop2_);
  // Spans describe the whole ellipse, not its clipped part, so a clip edge that cuts through the
  // inside gets no pen border.
  Span above = spans.row(box.top - 1);
  Span here = spans.row(box.top);
  for (std::int64_t y = box.top; y < box.bottom; ++y) {
    Span below = spans.row(y + 1);
    for (std::int64_t x = std::max(here.first, box.left); x <= std::min(here.last, box.right - 1);
         ++x) {
      // A pixel is border if it ends its row or has no ellipse pixel directly above or below,
      // which closes the outline where it runs nearly flat. In a 4 x 4 ellipse, columns 1 and 2
      // are pen in row 0, where the span above is empty, and brush in row 1.
      bool border = x == here.first || x == here.last || !above.contains(x) || !below.contains(x);
      std::uint32_t& p = pixels.at(x, y);
      p = mix(border ? pen_ : brush_, p);
    }
    above = here;
    here = below;
  }
  markDirty(box);
}

void ImageDC::polygon(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
  for (const DevicePoint& p : points) {
    minX = std::min<std::int64_t>(minX, p.x);
    minY = std::min<std::int64_t>(minY, p.y);
    maxX = std::max<std::int64_t>(maxX, p.x);
    maxY = std::max<std::int64_t>(maxY, p.y);
  }
  PixelBox box = intersect(visibleBox(), {minX, minY, maxX + 1, maxY + 1});
  if (box.isEmpty()) return;

  // 1 marks a brush pixel, 2 a pen pixel; a pixel of both is written once, in the pen.
  const std::int64_t width = box.right - box.left;
  const std::int64_t height = box.bottom - box.top;
  // The mask spans only the visible part, so a polygon reaching far outside the image costs no
  // extra memory.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width * height), 0);
  auto cell = [&](std::int64_t x, std::int64_t y) -> std::uint8_t& {
    return mask[static_cast<std::size_t>((y - box.top) * width + (x - box.left))];
  };

  const std::size_t n = points.size();
  std::vector<double> crossings;
  for (std::int64_t y = box.top; y < box.bottom; ++y) {
    const double centre = static_cast<double>(y) + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const DevicePoint& a = points[i];
      const DevicePoint& b = points[(i + 1) % n];
      // Horizontal edges never cross a row's centre line, and would divide by zero below.
      if (a.y == b.y) continue;
      const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
      // Points have whole-number y and centre ends in .5, so no scan line passes through a point
      // and the closed outline is crossed an even number of times.
      if (centre < low || centre >= high) continue;
      crossings.push_back(a.x + (centre - a.y) * (static_cast<double>(b.x) - a.x) /
                                    (static_cast<double>(b.y) - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings taken in pairs bound the inside. Crossings at 0 and 4 give first = 0 and
    // end = 4, which fills columns 0 to 3.
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      auto first = static_cast<std::int64_t>(std::ceil(crossings[k] - 0.5));
      auto end = static_cast<std::int64_t>(std::ceil(crossings[k + 1] - 0.5));
      for (std::int64_t x = std::max(first, box.left); x < std::min(end, box.right); ++x) {
        cell(x, y) = 1;
      }
    }
  }
  // The outline comes after the fill so that its 2 overwrites a 1. The index modulo n adds the
  // closing edge from the last point to the first.
  for (std::size_t i = 0; i < n; ++i) {
    const DevicePoint& a = points[i];
    const DevicePoint& b = points[(i + 1) % n];
    walkLine(a.x, a.y, b.x, b.y, box, [&](std::int64_t x, std::int64_t y) { cell(x, y) = 2; });
  }

  Pixels pixels(*image_);
  Mix mix(rop2_);
  for (std::int64_t y = box.top; y < box.bottom; ++y) {
    for (std::int64_t x = box.left; x < box.right; ++x) {
      std::uint8_t kind = cell(x, y);
      if (kind == 0) continue;
      std::uint32_t& p = pixels.at(x, y);
      p = mix(kind == 2 ? pen_ : brush_, p);
    }
  }
  markDirty(box);
}

DeviceSize ImageDC::textExtent(std::string_view text) const { return textExtent(text, font_); }

DeviceSize ImageDC::textExtent(std::string_view text, const TextFont& font) const {
  QFontMetrics metrics(toQFont(font));
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The height depends on the font alone, so an empty string is zero wide but still a full line
  // tall.
  return {metrics.horizontalAdvance(s), metrics.height()};
}

void ImageDC::textOut(int x, int y, std::string_view text) {
  PixelBox box = visibleBox();
  QFont qfont = toQFont(font_);
  QFontMetrics metrics(qfont);
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The text box, with room for glyphs that reach beyond their advance.
  PixelBox textBox{std::int64_t{x} - metrics.maxWidth(), y,
                   std::int64_t{x} + metrics.horizontalAdvance(s) + metrics.maxWidth(),
                   std::int64_t{y} + metrics.height()};
  box = intersect(box, textBox);
  if (box.isEmpty()) return;
  QPainter painter(image_);
  // QPainter knows nothing of clip_, so it is given the box; this also keeps glyphs inside the
  // area reported to markDirty.
  painter.setClipRect(QRect(static_cast<int>(box.left), static_cast<int>(box.top),
                            static_cast<int>(box.right - box.left),
                            static_cast<int>(box.bottom - box.top)));
  if (bkMode_ == bkMode::Opaque) {
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), QColor(bkColor_));
  }
  painter.setFont(qfont);
  painter.setPen(QColor(textColor_));
  // drawText takes the baseline, so the ascent is added to make y the top of the text.
  painter.drawText(QPoint(x, y + metrics.ascent()), s);
  painter.end();
  markDirty(box);
}

void ImageDC::blit(int x, int y, const QImage& source, std::uint32_t operation) {
  if (source.isNull()) return;
  // The loop reads 32-bit pixels, hence the conversion. rgb holds its own reference to the pixel
  // data, so if source is the target image itself, Pixels detaches the target and the loop still
  // reads the old pixels.
  QImage rgb = source.format() == QImage::Format_RGB32
                   ? source
                   : source.convertToFormat(QImage::Format_RGB32);
  PixelBox box = intersect(visibleBox(),
                           {x, y, std::int64_t{x} + rgb.width(), std::int64_t{y} + rgb.height()});
  if (box.isEmpty()) return;
  const auto table = static_cast<std::uint8_t>((operation >> 16) & 0xFF);
  Pixels pixels(*image_);
  for (std::int64_t row = box.top; row < box.bottom; ++row) {
    const auto* from =
        reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(static_cast<int>(row - y)));
    for (std::int64_t col = box.left; col < box.right; ++col) {
      std::uint32_t& p = pixels.at(col, row);
      // With x = -3 the box starts at column 0 and the first pixel read is from[3], which skips
      // the hidden part of the source.
      p = mix3(table, brush_, from[col - x], p);
    }
  }
  markDirty(box);
}

}  // namespace quor
