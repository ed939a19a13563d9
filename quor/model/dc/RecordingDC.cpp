/*
 * Draws nothing: calls are appended to calls_ with their arguments and the pen, brush and mix mode
 * in force at that moment, and can be read back as text. Setters store the new value before they
 * call log, because the entry takes its state from the members; the other way round, setPen would
 * print the old colour. Text is measured by a fixed character cell, so sizes do not depend on
 * installed fonts.
 */
#include "quor/model/dc/RecordingDC.h"

#include <cstdio>
#include <utility>

namespace quor {
namespace {

std::string rop3Name(std::uint32_t operation) {
  switch (operation) {
    case rop3::SrcCopy:
      return "SrcCopy";
    case rop3::SrcInvert:
      return "SrcInvert";
    case rop3::SrcPaint:
      return "SrcPaint";
    // Operations without a name above are written in hex, so MaskOut appears as 0x220326.
    default: {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "0x%06X", operation);
      return buffer;
    }
  }
}

std::string hexColour(QRgb colour) {
  char buffer[16];
  // The mask drops the alpha byte, so qRgb(255, 0, 0) prints as #FF0000.
  std::snprintf(buffer, sizeof buffer, "#%06X", colour & 0xFFFFFFu);
  return buffer;
}

// Characters of UTF-8 text: every byte that does not continue a sequence.
int characterCount(std::string_view text) {
  int count = 0;
  for (unsigned char c : text) {
    // Continuation bytes have the form 10xxxxxx. The bytes C3 A9 count as one character, because
    // A9 & C0 is 80.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool isDrawing(const std::string& name) {
  return name == "moveTo" || name == "lineTo" || name == "rectangle" || name == "ellipse" ||
         name == "polygon" || name == "textOut" || name == "blit";
}

}  // namespace

// The parts keep a fixed order: colour, numbers, quoted text, raster operation. Copying an 8 x 9
// image to (1, 2) reads blit(1,2,8,9,SrcCopy).
std::string DcCall::toString() const {
  std::string out = name + "(";
  bool first = true;
  auto separate = [&] {
    if (!first) out += ",";
    first = false;
  };
  if (name == "setPen" || name == "setBrush") {
    separate();
    out += hexColour(name == "setPen" ? pen : brush);
  }
  for (int a : args) {
    separate();
    out += std::to_string(a);
  }
  if (name == "textOut" || name == "setFont") {
    separate();
    out += "\"" + text + "\"";
  }
  if (name == "blit") {
    separate();
    out += rop3Name(rop3);
  }
  return out + ")";
}

std::vector<std::string> RecordingDC::drawing() const {
  std::vector<std::string> out;
  for (const DcCall& c : calls_) {
    // Setters are left out and the order of the remaining calls is kept.
    if (isDrawing(c.name)) out.push_back(c.toString());
  }
  return out;
}

void RecordingDC::log(std::string name, std::vector<int> args, std::string text,
                      std::uint32_t rop3) {
  calls_.push_back(
      DcCall{std::move(name), std::move(args), std::move(text), pen_, brush_, rop2_, rop3});
}

void RecordingDC::setPen(QRgb colour) {
  pen_ = colour;
  log("setPen", {});
}

void RecordingDC::setBrush(QRgb colour) {
  brush_ = colour;
  log("setBrush", {});
}

int RecordingDC::setRop2(int code) {
  int previous = rop2_;
  if (code >= rop2::Black && code <= rop2::White) rop2_ = code;
  // The code asked for is logged even when it was rejected; the entry's own mix mode then still
  // holds the old one.
  log("setRop2", {code});
  return previous;
}

void RecordingDC::setClipRect(const std::optional<DeviceRect>& clip) {
  if (clip) {
    clip_ = clip->normalized();
    log("setClipRect", {clip_->left, clip_->top, clip_->right, clip_->bottom});
  } else {
    clip_.reset();
    // Lifting the clip has no arguments and reads setClipRect().
    log("setClipRect", {});
  }
}

void RecordingDC::moveTo(int x, int y) {
  position_ = {x, y};
  log("moveTo", {x, y});
}

void RecordingDC::lineTo(int x, int y) {
  position_ = {x, y};
  log("lineTo", {x, y});
}

void RecordingDC::rectangle(int left, int top, int right, int bottom) {
  // Edges are logged as given, even if swapped, unlike the normalized clip.
  log("rectangle", {left, top, right, bottom});
}

void RecordingDC::ellipse(int left, int top, int right, int bottom) {
  log("ellipse", {left, top, right, bottom});
}

void RecordingDC::polygon(std::span<const DevicePoint> points) {
  std::vector<int> args;
  for (const DevicePoint& p : points) {
    args.push_back(p.x);
    args.push_back(p.y);
  }
  // Points are flattened to x, y pairs, so three points give six numbers.
  log("polygon", std::move(args));
}

void RecordingDC::setFont(const TextFont& font) {
  font_ = font;
  log("setFont", {font.height, font.pitchAndFamily, font.charSet}, font.face);
}

DeviceSize RecordingDC::textExtent(std::string_view text) const {
  return {CharWidth * characterCount(text), CharHeight};
}

DeviceSize RecordingDC::textExtent(std::string_view text, const TextFont&) const {
  return textExtent(text);
}

void RecordingDC::textOut(int x, int y, std::string_view text) {
  log("textOut", {x, y}, std::string(text));
}

void RecordingDC::blit(int x, int y, const QImage& source, std::uint32_t operation) {
  // A null image is logged too, with width and height 0.
  log("blit", {x, y, source.width(), source.height()}, {}, operation);
}

}  // namespace quor
