#pragma once
// The device-context layer everything on the canvas is drawn through. It works in device pixels
// with the edge rules the drawing code relies on: a line leaves out its end pixel, a rectangle or
// ellipse covers [left, right - 1] x [top, bottom - 1] with its border in the pen and its inside
// in the brush, and every pixel of one primitive is written once, so that a primitive drawn twice
// in exclusive-or leaves the surface as it was.

#include <QRgb>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "quor/model/dc/TextFont.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

// Binary raster operations (mix modes) on pen and brush pixels. For code c, the result bit for a
// pen bit p and a destination bit d is ((c - 1) >> (2p + d)) & 1.
namespace rop2 {
inline constexpr int Black = 1;
inline constexpr int NotMergePen = 2;
inline constexpr int MaskNotPen = 3;
inline constexpr int NotCopyPen = 4;
inline constexpr int MaskPenNot = 5;
inline constexpr int Not = 6;
inline constexpr int XorPen = 7;
inline constexpr int NotMaskPen = 8;
inline constexpr int MaskPen = 9;
inline constexpr int NotXorPen = 10;
inline constexpr int Nop = 11;
inline constexpr int MergeNotPen = 12;
inline constexpr int CopyPen = 13;
inline constexpr int MergePenNot = 14;
inline constexpr int MergePen = 15;
inline constexpr int White = 16;
}  // namespace rop2

// Ternary raster operations of block transfers; bits 16-23 hold the truth table over brush,
// source and destination.
namespace rop3 {
inline constexpr std::uint32_t SrcCopy = 0x00CC0020;
inline constexpr std::uint32_t SrcInvert = 0x00660046;
inline constexpr std::uint32_t SrcPaint = 0x00EE0086;
// Destination and not source: takes away what an or-ed glyph put there, whatever was erased
// beneath it since.
inline constexpr std::uint32_t MaskOut = 0x00220326;
}  // namespace rop3

// Background modes of text.
namespace bkMode {
inline constexpr int Transparent = 1;
inline constexpr int Opaque = 2;
}  // namespace bkMode

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  // A solid pen one pixel wide, and a solid brush. A new context has a black pen and a white
  // brush.
  virtual void setPen(QRgb colour) = 0;
  virtual void setBrush(QRgb colour) = 0;
  // Returns the previous code; a code outside 1-16 changes nothing.
  virtual int setRop2(int code) = 0;
  virtual int rop2() const = 0;

  // Drawing is limited to the rectangle (right and bottom outside); none lifts the limit.
  virtual void setClipRect(const std::optional<DeviceRect>& clip) = 0;

  virtual void moveTo(int x, int y) = 0;
  // A line from the current position, without its end pixel, which becomes the position.
  virtual void lineTo(int x, int y) = 0;
  virtual DevicePoint currentPosition() const = 0;
  virtual void rectangle(int left, int top, int right, int bottom) = 0;
  virtual void ellipse(int left, int top, int right, int bottom) = 0;
  // The closed outline in the pen, the inside (alternate filling) in the brush.
  virtual void polygon(std::span<const DevicePoint> points) = 0;

  // Text ignores the raster operation.
  virtual void setFont(const TextFont& font) = 0;
  virtual void setTextColor(QRgb colour) = 0;
  virtual void setBkColor(QRgb colour) = 0;
  virtual void setBkMode(int mode) = 0;
  virtual DeviceSize textExtent(std::string_view text) const = 0;
  virtual DeviceSize textExtent(std::string_view text, const TextFont& font) const = 0;
  // Text in UTF-8 with its top-left corner at (x, y).
  virtual void textOut(int x, int y, std::string_view text) = 0;

  // Copies the image at its own size with its top-left corner at (x, y); the raster operation is
  // one of rop3, the binary one plays no part.
  virtual void blit(int x, int y, const QImage& source, std::uint32_t operation) = 0;
};

}  // namespace quor
