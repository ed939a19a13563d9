#pragma once
// A text font as the drawing code asks for one (face, height, pitch and family), and its Qt
// counterpart. Faces of the system the designer was written for map to the DejaVu families.

#include <QFont>
#include <QImage>
#include <string>
#include <string_view>

#include "quor/model/dc/deviceGeometry.h"

namespace quor {

struct TextFont {
  std::string face;
  // Above 0 the height of the character cell in pixels, below 0 the character height without
  // internal leading, 0 a default size.
  int height = 0;
  // The family sits in the high nibble: 0x10 serif, 0x20 sans, 0x30 fixed pitch.
  int pitchAndFamily = 0;
  int charSet = 0;

  bool operator==(const TextFont&) const = default;

  // The proportional sans font of about 13 pixels that labels are written in.
  static TextFont labelFont();
};

// An unantialiased QFont for the font, sized in pixels of the device it is used on.
QFont toQFont(const TextFont& font);

// An RGB32 image of the given size on the background, with the text written at its top-left
// corner. Labels are built this way before they are copied onto the drawing.
QImage renderTextImage(const TextFont& font, std::string_view text, DeviceSize size, QRgb colour,
                       QRgb background);

}  // namespace quor
