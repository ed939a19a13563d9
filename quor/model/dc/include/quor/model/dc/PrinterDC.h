#pragma once
// A device context on a painter the print job already holds (a QPrinter page, or any other paint
// device), so that the drawing, the notes and the page breaks share one painter. Paper takes no
// exclusive-or: everything is drawn in copy mode with cosmetic one-pixel pens.

#include <QPainter>

#include "quor/model/dc/DeviceContext.h"

namespace quor {

class PrinterDC : public DeviceContext {
 public:
  // The painter must be active and outlive the context, whose settings it keeps until then.
  explicit PrinterDC(QPainter& painter);
  ~PrinterDC() override;
  PrinterDC(const PrinterDC&) = delete;
  PrinterDC& operator=(const PrinterDC&) = delete;

  void setPen(QRgb colour) override { pen_ = colour; }
  void setBrush(QRgb colour) override { brush_ = colour; }
  int setRop2(int code) override;
  int rop2() const override { return rop2::CopyPen; }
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

  // Prints the source's non-black pixels whatever the operation: black is the screen's
  // background, and on white paper neither or-ing nor inverting would show the glyph.
  void blit(int x, int y, const QImage& source, std::uint32_t operation) override;

 private:
  void usePenAndBrush(bool fill);

  QPainter* painter_;
  QRgb pen_;
  QRgb brush_;
  DevicePoint position_;
  TextFont font_;
  QRgb textColor_;
  QRgb bkColor_;
  int bkMode_;
};

}  // namespace quor
