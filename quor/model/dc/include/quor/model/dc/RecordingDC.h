#pragma once
// A device context for tests: draws nothing and logs every call with the pen, brush and raster
// operation in force. Text measures a fixed 7 x 13 pixels per character.

#include <string>
#include <vector>

#include "quor/model/dc/DeviceContext.h"

namespace quor {

struct DcCall {
  std::string name;       // the operation: "lineTo", "rectangle", "blit", "setPen", ...
  std::vector<int> args;  // its numbers, in order (for a blit: x, y, width, height)
  std::string text;       // the text of textOut
  QRgb pen = 0;
  QRgb brush = 0;
  int rop2 = 0;
  std::uint32_t rop3 = 0;  // blits only

  // "lineTo(101,519)", "blit(490,200,21,13,SrcInvert)", "textOut(5,6,\"AB\")".
  std::string toString() const;
};

class RecordingDC : public DeviceContext {
 public:
  static constexpr int CharWidth = 7;
  static constexpr int CharHeight = 13;

  const std::vector<DcCall>& calls() const { return calls_; }
  // The drawing calls (moves, lines, shapes, text, blits) as text, in order.
  std::vector<std::string> drawing() const;
  void clear() { calls_.clear(); }

  QRgb pen() const { return pen_; }
  QRgb brush() const { return brush_; }
  const std::optional<DeviceRect>& clipRect() const { return clip_; }
  const TextFont& font() const { return font_; }
  QRgb textColor() const { return textColor_; }
  QRgb bkColor() const { return bkColor_; }
  int bkMode() const { return bkMode_; }

  void setPen(QRgb colour) override;
  void setBrush(QRgb colour) override;
  int setRop2(int code) override;
  int rop2() const override { return rop2_; }
  void setClipRect(const std::optional<DeviceRect>& clip) override;

  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  DevicePoint currentPosition() const override { return position_; }
  void rectangle(int left, int top, int right, int bottom) override;
  void ellipse(int left, int top, int right, int bottom) override;
  void polygon(std::span<const DevicePoint> points) override;

  void setFont(const TextFont& font) override;
  void setTextColor(QRgb colour) override { textColor_ = colour; }
  void setBkColor(QRgb colour) override { bkColor_ = colour; }
  void setBkMode(int mode) override { bkMode_ = mode; }
  DeviceSize textExtent(std::string_view text) const override;
  DeviceSize textExtent(std::string_view text, const TextFont& font) const override;
  void textOut(int x, int y, std::string_view text) override;

  void blit(int x, int y, const QImage& source, std::uint32_t operation) override;

 private:
  void log(std::string name, std::vector<int> args, std::string text = {}, std::uint32_t rop3 = 0);

  std::vector<DcCall> calls_;
  QRgb pen_ = qRgb(0, 0, 0);
  QRgb brush_ = qRgb(255, 255, 255);
  int rop2_ = rop2::CopyPen;
  DevicePoint position_;
  std::optional<DeviceRect> clip_;
  TextFont font_ = TextFont::labelFont();
  QRgb textColor_ = qRgb(0, 0, 0);
  QRgb bkColor_ = qRgb(255, 255, 255);
  int bkMode_ = bkMode::Opaque;
};

}  // namespace quor
