#pragma once
// The splash picture: a bitmap file read without Qt, checked field by field, and the splash
// window's place on the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/messages.h"

namespace quor {

struct SplashBitmap {
  int width = 0;
  int height = 0;  // rows as drawn; the file's rows are bottom-up unless its height was negative
  // 0xAARRGGBB (alpha 0xff), row by row from the top.
  std::vector<std::uint32_t> pixels;
};

// Reads an uncompressed 8-bit (palette) or 24-bit bitmap. A missing, empty or malformed file
// gives its box (owned by `owner`) and nothing; pixel data cut short leaves the rest black.
std::optional<SplashBitmap> loadSplashBitmap(const std::string& path,
                                             platform::MessageOwner owner = {});

// The top left corner of the 806 x 606 window for a screen of the given size: the 800 x 600
// picture centred, off screen on a smaller one.
std::pair<int, int> splashPosition(int screenWidth, int screenHeight);

}  // namespace quor
