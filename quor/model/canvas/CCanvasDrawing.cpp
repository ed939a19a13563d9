// The drawing operations of CCanvas: lines, shapes, text, pens and brushes.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/messages.h"
#include "platform/paths.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/bitmaps.h"

namespace quor {
namespace {

// drawPolygon ignores the points after this many.
constexpr std::size_t MaxPolygonPoints = 20;

// Circles whose top-left corner lies this far out are left off the screen.
constexpr int ScreenCircleLimit = 4000;

// Stroke-font proportions: glyph units per text size, advance per unit of glyph width, and the
// stretch of the glyphs' height.
constexpr double GlyphScale = 0.07125;
// Slightly more than GlyphScale, which leaves the gap between letters: at size 0.5 a glyph 20
// units wide is drawn 0.7125 wide and moves the pen by 0.75.
constexpr double AdvanceScale = 0.075;
constexpr double GlyphStretch = 1.5;

// Each component keeps its low eight bits, so 256 becomes 0.
QRgb colourOf(int r, int g, int b) {
  return qRgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
              static_cast<std::uint8_t>(b));
}

// Paper is white where the screen is black: black and white pens change places, and yellow, which
// would hardly show, prints black.
QRgb printedPen(QRgb colour) {
  // The mask drops the alpha byte, so the comparison sees only red, green and blue.
  switch (colour & 0xFFFFFFu) {
    case 0x000000u:
      return qRgb(255, 255, 255);
    case 0xFFFFFFu:
    case 0xFFFF00u:
      return qRgb(0, 0, 0);
    default:
      return colour;
  }
}

// A fill of the screen's background is paper on the page: a black body would hide the lines drawn
// on it. Every other fill keeps its colour.
QRgb printedBrush(QRgb colour) { return (colour & 0xFFFFFFu) == 0 ? qRgb(255, 255, 255) : colour; }

// Callers round the anchor and the offset to pixels separately and add them here. A symbol
// therefore has the same pixel size wherever it stands, which it would not if the summed world
// position were rounded.
DevicePoint offset(DevicePoint p, DeviceSize d) { return {p.x + d.width, p.y + d.height}; }

}  // namespace

// --- lines ---

DevicePoint CCanvas::moveTo(float x, float y) {
  DevicePoint p = worldToDevice(x, y);
  return moveToDevice(p.x, p.y);
}

DevicePoint CCanvas::lineTo(float x, float y) {
  DevicePoint p = worldToDevice(x, y);
  return lineToDevice(p.x, p.y);
}

DevicePoint CCanvas::moveToOffset(float x, float y, float dx, float dy) {
  // Only the offset is corrected for the aspect; x and y are a true world position. This lets a
  // symbol keep its shape when the window's proportions change.
  WorldSize d = aspectCorrect(dx, dy);
  DevicePoint p = offset(worldToDevice(x, y), worldSizeToDevice(d.width, d.height));
  return moveToDevice(p.x, p.y);
}

DevicePoint CCanvas::lineToOffset(float x, float y, float dx, float dy) {
  WorldSize d = aspectCorrect(dx, dy);
  DevicePoint p = offset(worldToDevice(x, y), worldSizeToDevice(d.width, d.height));
  return lineToDevice(p.x, p.y);
}

// The point is returned even when there is no context to draw on, so callers can work out
// positions without drawing.
DevicePoint CCanvas::moveToDevice(int x, int y) {
  if (drawing_ != nullptr) drawing_->moveTo(x, y);
  return {x, y};
}

DevicePoint CCanvas::lineToDevice(int x, int y) {
  if (drawing_ != nullptr) drawing_->lineTo(x, y);
  return {x, y};
}

// --- shapes ---

DeviceRect CCanvas::drawRectWorld(float x1, float y1, float x2, float y2) {
  DevicePoint a = worldToDevice(x1, y1);
  DevicePoint b = worldToDevice(x2, y2);
  drawRectDevice(a.x, a.y, b.x, b.y);
  // The corners come back in the order they were given, not normalized as in drawBox.
  return {a.x, a.y, b.x, b.y};
}

// dx1, dy1 and dx2, dy2 are the two corners relative to x, y. Mode 1 draws the outline and mode 2
// a filled rectangle; with another mode nothing is drawn and the call only measures. The box is
// returned in all cases, with left and top the smaller edges.
DeviceRect CCanvas::drawBox(int mode, float x, float y, float dx1, float dy1, float dx2,
                            float dy2) {
  DevicePoint c = worldToDevice(x, y);
  WorldSize s1 = aspectCorrect(dx1, dy1);
  WorldSize s2 = aspectCorrect(dx2, dy2);
  DevicePoint a = offset(c, worldSizeToDevice(s1.width, s1.height));
  DevicePoint b = offset(c, worldSizeToDevice(s2.width, s2.height));
  DeviceRect box = DeviceRect{a.x, a.y, b.x, b.y}.normalized();
  if (drawing_ != nullptr) {
    if (mode == 1) {
      drawRectDevice(a.x, a.y, b.x, b.y);
    } else if (mode == 2) {
      // One pixel larger on each side than the box that is returned, so a caller that repaints or
      // erases by the returned box has to allow for that pixel.
      drawing_->rectangle(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
    }
  }
  return box;
}

DeviceRect CCanvas::drawCenteredBox(int mode, float x, float y, float width, float height) {
  return drawBox(mode, x, y, -width / 2, -height / 2, width / 2, height / 2);
}

DeviceRect CCanvas::drawSquare(int mode, float x, float y, float side) {
  // Equal offsets go through aspectCorrect in drawBox, so the sides come out equal in pixels and
  // not in world units.
  return drawBox(mode, x, y, -side / 2, -side / 2, side / 2, side / 2);
}

void CCanvas::drawCircle(float x, float y, float r) {
  // The radius is measured along the vertical axis and scaled for the horizontal one. With r = 10
  // on a 768 x 537 client, across is about 6.99 units, and both half-axes are 53.7 pixels.
  const float across = r * geometry_.aspect;
  DevicePoint a = worldToDevice(x - across, y - r);
  DevicePoint b = worldToDevice(x + across, y + r);
  // A circle whose surrounding box touches or crosses the left or top edge of the device is not
  // drawn at all.
  if (a.x <= 0 || a.y <= 0 || b.x <= 0 || b.y <= 0) return;
  // The limit keeps huge circles of a deep zoom off the screen; on paper it would only cut off
  // the right-hand part of the page.
  if (!isPrinting() && (a.x >= ScreenCircleLimit || a.y >= ScreenCircleLimit)) return;
  if (drawing_ != nullptr) drawing_->ellipse(a.x, a.y, b.x, b.y);
}

// size is the width the shape gets in world units before the aspect correction, whatever units the
// points use. Points from x = -10 to 10 with size 4 give a scale of 4 / 20 = 0.2. Points are
// relative to x, y, which need not be the middle of the shape. The result is the bounding
// rectangle of the points used.
DeviceRect CCanvas::drawPolygon(int mode, float x, float y, float size,
                                std::span<const ShapePoint> points) {
  DevicePoint c = worldToDevice(x, y);
  std::span<const ShapePoint> used = points.first(std::min(points.size(), MaxPolygonPoints));
  // An empty list has no smallest or largest point to read, so it ends here with an empty
  // rectangle at the anchor.
  if (used.empty()) return {c.x, c.y, c.x, c.y};
  auto [low, high] = std::minmax_element(
      used.begin(), used.end(), [](const ShapePoint& a, const ShapePoint& b) { return a.x < b.x; });
  // Taken in 64 bits so that far-apart points do not overflow. A span of 0, a single point or a
  // vertical line, would divide by zero below and is not drawn.
  const long long span = static_cast<long long>(high->x) - low->x;
  if (span == 0) return {c.x, c.y, c.x, c.y};
  const float scale = size / static_cast<float>(span);

  std::vector<DevicePoint> device;
  device.reserve(used.size());
  DeviceRect bounds{c.x, c.y, c.x, c.y};
  for (const ShapePoint& p : used) {
    WorldSize w = aspectCorrect(static_cast<float>(p.x) * scale, static_cast<float>(p.y) * scale);
    DevicePoint d = offset(c, worldSizeToDevice(w.width, w.height));
    if (device.empty()) {
      // The first point replaces the anchor as the start of the bounds; otherwise an anchor
      // outside the shape would stretch them.
      bounds = {d.x, d.y, d.x, d.y};
    } else {
      bounds = {std::min(bounds.left, d.x), std::min(bounds.top, d.y), std::max(bounds.right, d.x),
                std::max(bounds.bottom, d.y)};
    }
    device.push_back(d);
  }
  if (drawing_ != nullptr) {
    if (mode == 2) {
      drawing_->polygon(device);
    } else if (mode == 1) {
      // The outline is closed by hand with a last line to the first point. A mode other than 1 or
      // 2 only measures.
      drawing_->moveTo(device.front().x, device.front().y);
      for (std::size_t i = 1; i < device.size(); ++i) drawing_->lineTo(device[i].x, device[i].y);
      drawing_->lineTo(device.front().x, device.front().y);
    }
  }
  return bounds;
}

// --- text ---

DeviceRect CCanvas::drawText(float x, float y, const std::string& text) {
  DevicePoint p = worldToDevice(x, y);
  // The extent of a text depends on the context's current font, so without a context only the
  // position is known and the rectangle is empty.
  if (drawing_ == nullptr) return {p.x, p.y, p.x, p.y};
  drawing_->textOut(p.x, p.y, text);
  DeviceSize size = drawing_->textExtent(text);
  return {p.x, p.y, p.x + size.width, p.y + size.height};
}

DeviceRect CCanvas::drawLabel(float x, float y, const std::string& text, int r, int g, int b,
                              int mode) {
  if (isPrinting()) {
    // On paper the label is drawn as strokes with the current pen. The r, g, b colour and the mode
    // have no effect there, and the caller gets an empty rectangle.
    drawStrokeText(static_cast<float>(x - 4.0), static_cast<float>(y + 1.1), 0.5f, text);
    return {};
  }
  if (drawing_ == nullptr) return {};
  DevicePoint p = worldToDevice(x, y);
  const TextFont font = TextFont::labelFont();
  DeviceSize size = drawing_->textExtent(text, font);
  // A text without an extent has no image to draw.
  if (size.width <= 0 || size.height <= 0) return {};
  // The background is black because inverting with zero bits leaves the pixels below unchanged;
  // only the letters show in the modes that use SrcInvert.
  QImage label = renderTextImage(font, text, size, colourOf(r, g, b), qRgb(0, 0, 0));
  // Opaque labels cover what lies below; the others are inverted in so that drawing them again
  // removes them.
  const std::uint32_t operation = (mode == 1 || mode == 3) ? rop3::SrcCopy : rop3::SrcInvert;
  // x is the middle of the label, while y is its top edge.
  const int left = p.x - size.width / 2;
  drawing_->blit(left, p.y, label, operation);
  return {left, p.y, left + label.width(), p.y + label.height()};
}

template <class Point, class Advance>
void CCanvas::walkStrokeText(float size, const std::string& text, Point&& point,
                             Advance&& advance) {
  // Goes through the text glyph by glyph. point receives each stroke point relative to the left
  // edge of its glyph, and advance then receives the distance to the next glyph. The pen position
  // belongs to the callers, which lets the same walk serve for drawing and measuring.
  const float q = static_cast<float>(size * GlyphScale);
  for (int code : StrokeFont::glyphCodes(text)) {
    std::optional<StrokeFont::Glyph> glyph = font_.glyph(code);
    // A character the font lacks is skipped and takes up no space.
    if (!glyph) continue;
    float width = static_cast<float>(static_cast<double>(glyph->right) - glyph->left);
    // An empty or reversed glyph still moves the pen forward by a trace, never backward.
    if (width <= 0.0f) width = 0.01f;
    font_.forEachPoint(*glyph, [&](int px, int py, bool startsStroke) {
      point(static_cast<float>((static_cast<double>(px) - glyph->left) * q),
            static_cast<float>(py * q * GlyphStretch), startsStroke);
    });
    // Called after the glyph's points, so that they are all placed from the same pen position.
    advance(static_cast<float>(width * size * AdvanceScale));
  }
}

void CCanvas::drawStrokeText(float x, float y, float size, const std::string& text) {
  // The font is loaded at first use. When its file cannot be opened, the text is left out.
  if (!loadStrokeFont() || text.empty()) return;
  float pen = x;
  walkStrokeText(
      size, text,
      [&](float dx, float dy, bool startsStroke) {
        // A point that starts a stroke only moves the pen there; otherwise separate strokes would
        // be joined by a line.
        if (startsStroke) {
          moveTo(pen + dx, y + dy);
        } else {
          lineTo(pen + dx, y + dy);
        }
      },
      [&](float width) { pen += width; });
}

// Draws like drawStrokeText, but corrects each point and each advance for the aspect, so letters
// keep their proportions in a window of any shape. The returned rectangle runs from x to the pen
// position after the last glyph, which includes that glyph's trailing gap.
DeviceRect CCanvas::drawStrokeTextAspect(float x, float y, float size, const std::string& text) {
  float pen = x;
  bool anyPoint = false;
  float smallest = 0.0f;
  float largest = 0.0f;
  if (loadStrokeFont() && !text.empty()) {
    walkStrokeText(
        size, text,
        [&](float dx, float dy, bool startsStroke) {
          WorldSize d = aspectCorrect(dx, dy);
          const float px = pen + d.width;
          const float py = y + d.height;
          // Starts from the first point, since the initial 0 would otherwise win over every
          // positive y.
          smallest = anyPoint ? std::min(smallest, py) : py;
          largest = std::max(largest, py);
          anyPoint = true;
          if (startsStroke) {
            moveTo(px, py);
          } else {
            lineTo(px, py);
          }
        },
        [&](float width) { pen += aspectCorrect(width, 0.0f).width; });
  }
  DevicePoint a = worldToDevice(x, smallest);
  DevicePoint b = worldToDevice(pen, largest);
  return {a.x, a.y, b.x, b.y};
}

// The world size the text would take in drawStrokeTextAspect, found with the same walk and the
// same corrections but without drawing. A change to the layout in one has to be made in the other.
// The result depends on the current aspect, so a size measured for the window does not hold for
// the page.
WorldRect CCanvas::measureStrokeText(float size, const std::string& text) {
  if (!loadStrokeFont()) return {};
  float width = 0.0f;
  bool anyPoint = false;
  float smallest = 0.0f;
  float largest = 0.0f;
  walkStrokeText(
      size, text,
      [&](float dx, float dy, bool) {
        const float offsetY = aspectCorrect(dx, dy).height;
        smallest = anyPoint ? std::min(smallest, offsetY) : offsetY;
        largest = std::max(largest, offsetY);
        anyPoint = true;
      },
      [&](float advance) { width += aspectCorrect(advance, 0.0f).width; });
  return {0.0f, 0.0f, width, largest - smallest};
}

bool CCanvas::loadStrokeFont() {
  // Set once a file could be opened, after which the disk is not touched again by this canvas.
  if (fontLoaded_) return true;
  // The path is relative to the canvas's start directory and not to the current one, so that
  // directory has to be set before any stroke text is drawn.
  const std::string path = platform::joinPath(startDirectory_, "quordata/SROMFONT");
  const StrokeFont::LoadResult result = font_.load(path);
  if (result == StrokeFont::LoadResult::OpenError) {
    // Stroke text is drawn inside every repaint: one box per canvas, then silent retries until
    // the file appears.
    if (!fontOpenReported_) {
      fontOpenReported_ = true;
      fontMessage("Cannot open SROMFONT file.");
    }
    return false;
  }
  // Marked before the box goes up, so that a repaint meanwhile does not read the file again.
  fontLoaded_ = true;
  // A file that could be opened but not read in full still counts as loaded. Drawing goes on with
  // the glyphs there are, and walkStrokeText passes over the missing ones.
  if (result == StrokeFont::LoadResult::ReadError) {
    fontMessage("Cannot read SROMFONT file.");
  } else if (result == StrokeFont::LoadResult::Short) {
    fontMessage("Not enough characters read from SROMFONT");
  }
  return true;
}

void CCanvas::fontMessage(const char* text) const {
  platform::postMessage({host_->messageOwner(), "Error", text, platform::MessageIcon::None,
                         platform::MessageButtons::Ok, true});
}

// --- bitmaps ---

int CCanvas::drawBitmapStretched(int id, float x, float y, std::uint32_t operation) {
  QImage bitmap = loadBitmap(id);
  // 0 means only that there is no such bitmap. Without a context nothing is drawn, yet the result
  // is 1.
  if (bitmap.isNull()) return 0;
  DevicePoint p = worldToDevice(x, y);
  if (drawing_ != nullptr) drawing_->blit(p.x, p.y, bitmap, operation);
  return 1;
}

int CCanvas::drawBitmapStretched(int id, const DeviceRect& rect, std::uint32_t operation) {
  // The bitmap is loaded before the rectangle is looked at, so an unknown id returns 0 even when
  // the rectangle is empty.
  QImage bitmap = loadBitmap(id);
  if (bitmap.isNull()) return 0;
  // Swapped corners are put in order, so the bitmap is never mirrored.
  DeviceRect r = rect.normalized();
  if (r.isEmpty() || drawing_ == nullptr) return 1;
  QImage stretched =
      (r.width() == bitmap.width() && r.height() == bitmap.height())
          ? bitmap
          : bitmap.scaled(r.width(), r.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  drawing_->blit(r.left, r.top, stretched, operation);
  return 1;
}

// --- device-unit shapes ---

void CCanvas::drawRectDevice(int x1, int y1, int x2, int y2) {
  // Four lines with the current pen and no fill. The path ends where it began, and the corners may
  // be given in any order.
  if (drawing_ == nullptr) return;
  drawing_->moveTo(x1, y1);
  drawing_->lineTo(x2, y1);
  drawing_->lineTo(x2, y2);
  drawing_->lineTo(x1, y2);
  drawing_->lineTo(x1, y1);
}

// Draws the border with the current pen and then fills the inside row by row with lines in the
// brush colour. The context's own brush is not used.
void CCanvas::fillRectDevice(int x1, int y1, int x2, int y2) {
  // Puts the corners in order, because the loop below counts upward from y1 and would otherwise
  // fill nothing.
  if (x2 <= x1) std::swap(x1, x2);
  if (y2 <= y1) std::swap(y1, y2);
  drawRectDevice(x1, y1, x2, y2);
  if (drawing_ == nullptr) return;
  // setPenColor overwrites these members, so the colour is saved here and set again after the
  // rows.
  const int r = penR_, g = penG_, b = penB_;
  // The fill colour passes through setPenColor, so on paper it is changed by printedPen and not by
  // printedBrush.
  setPenColor(brushR_, brushG_, brushB_);
  // The first and last rows belong to the border: from y1 = 10 to y2 = 14 the rows 11 to 13 are
  // filled. A rectangle less than two pixels high has no inside, and the loop does not run.
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    drawing_->moveTo(x1 + 1, row);
    drawing_->lineTo(x2, row);
  }
  setPenColor(r, g, b);
}

void CCanvas::ellipseDevice(int left, int top, int right, int bottom) {
  if (drawing_ != nullptr) drawing_->ellipse(left, top, right, bottom);
}

// --- pens, brushes, fonts, raster operations ---

void CCanvas::setPenColor(int r, int g, int b) {
  // The colour asked for is stored before the test for a context, and before printedPen changes
  // it. fillRectDevice can therefore restore it through this same function without converting it
  // twice.
  penR_ = r;
  penG_ = g;
  penB_ = b;
  if (drawing_ == nullptr) return;
  QRgb colour = colourOf(r, g, b);
  drawing_->setPen(isPrinting() ? printedPen(colour) : colour);
}

void CCanvas::setBrushColor(int r, int g, int b) {
  // Stored even without a context, because fillRectDevice draws its rows with these values.
  brushR_ = r;
  brushG_ = g;
  brushB_ = b;
  if (drawing_ == nullptr) return;
  const QRgb colour = colourOf(r, g, b);
  drawing_->setBrush(isPrinting() ? printedBrush(colour) : colour);
}

void CCanvas::setFont(int charSet, int pitchAndFamily, const std::string& face, int height,
                      int backgroundMode, int textR, int textG, int textB, int bkR, int bkG,
                      int bkB) {
  // Fonts and text colours apply to the screen only; on paper the call leaves the context as it
  // is.
  if (drawing_ == nullptr || isPrinting()) return;
  drawing_->setFont(TextFont{face, height, pitchAndFamily, charSet});
  drawing_->setTextColor(colourOf(textR, textG, textB));
  drawing_->setBkColor(colourOf(bkR, bkG, bkB));
  drawing_->setBkMode(backgroundMode);
}

// Without a context this gives CopyPen, the same value setROP returns then.
int CCanvas::getROP() const { return drawing_ != nullptr ? drawing_->rop2() : rop2::CopyPen; }

int CCanvas::setROP(int mode) {
  if (drawing_ == nullptr) return rop2::CopyPen;
  // On paper each mode becomes CopyPen, so code that draws by inverting on the screen puts down
  // plain lines there.
  return drawing_->setRop2(isPrinting() ? rop2::CopyPen : mode);
}

}  // namespace quor
