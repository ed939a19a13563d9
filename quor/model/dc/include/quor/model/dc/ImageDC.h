#pragma once
// A device context on an RGB32 QImage: the view's back buffer, as large as the visible client
// area. Lines, outlines and fills go through our own pixel writer so that the raster operations
// act per pixel and exclusive-or drawing undoes itself exactly; ellipses and polygons are
// rasterised into masks first, text is drawn by QPainter without antialiasing.
//
// The image belongs to the caller, who may resize it between calls: no pixel pointer is kept from
// one call to the next.

#include <QImage>

#include "quor/model/dc/DeviceContext.h"
#include "quor/model/dc/lineWalk.h"

namespace quor {

class ImageDC : public DeviceContext {
 public:
  explicit ImageDC(QImage& target);

  QImage& image() { return *image_; }

  // The part of the image changed since the last takeDirtyRect (empty when none).
  DeviceRect dirtyRect() const { return dirty_; }
  DeviceRect takeDirtyRect();

  void setPen(QRgb colour) override { pen_ = colour; }
  void setBrush(QRgb colour) override { brush_ = colour; }
  int setRop2(int code) override;
  int rop2() const override { return rop2_; }
  void setClipRect(const std::optional<DeviceRect>& clip) override;

  void moveTo(int x, int y) override { position_ = {x, y}; }
  void lineTo(int x, int y) override;
  DevicePoint currentPosition() const override { return position_; }
  void rectangle(int left, int top, int right, int bottom) override;
  void ellipse(int left, int top, int right, int bottom) override;
  void polygon(std::span<const DevicePoint> points) override;

  void setFont(const TextFont& font) override { font_ = font; }
  void setTextColor(QRgb colour) override { textColor_ = colour; }
  void setBkColor(QRgb colour) override { bkColor_ = colour; }
  void setBkMode(int mode) override { bkMode_ = mode; }
  DeviceSize textExtent(std::string_view text) const override;
  DeviceSize textExtent(std::string_view text, const TextFont& font) const override;
  void textOut(int x, int y, std::string_view text) override;

  void blit(int x, int y, const QImage& source, std::uint32_t operation) override;

 private:
  // The clip rectangle within the image.
  PixelBox visibleBox();
  void markDirty(const PixelBox& box);

  QImage* image_;
  QRgb pen_;
  QRgb brush_;
  int rop2_;
  DevicePoint position_;
  std::optional<DeviceRect> clip_;
  TextFont font_;
  QRgb textColor_;
  QRgb bkColor_;
  int bkMode_;
  DeviceRect dirty_;
};

}  // namespace quor
