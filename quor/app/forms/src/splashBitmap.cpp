/*
 * Reads a whole bitmap file into memory, checks its header and converts the pixels to opaque
 * 32-bit colours, top row first. Header fields are taken from fixed offsets by u16 and u32, which
 * do no bounds checks, so the size test has to come before them. A separate function works out
 * where the splash window goes.
 */
#include "quor/app/forms/splashBitmap.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quor {

namespace {

std::uint32_t u16(const std::vector<unsigned char>& d, std::size_t at) {
  return d[at] | (d[at + 1] << 8);
}
std::uint32_t u32(const std::vector<unsigned char>& d, std::size_t at) {
  // The top byte is widened before its shift, since as an int a value of 0x80 or more would run
  // into the sign bit.
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
         (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<SplashBitmap> loadSplashBitmap(const std::string& path,
                                             platform::MessageOwner owner) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    platform::showMessage(owner, "File Open Error", "Cannot open file " + path);
    return std::nullopt;
  }
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  if (data.empty()) {
    platform::showMessage(owner, "", path + " has zero length.   \nNo image will be displayed.");
    return std::nullopt;
  }
  const auto invalid = [&] {
    platform::showMessage(
        owner, "Error",
        baseName(path) + " is not a valid bitmap file.  \nNo image will be displayed.");
    return std::nullopt;
  };
  constexpr std::size_t FileHeader = 14;
  // These 54 bytes cover the header fields read below, the last of which ends at byte 49.
  if (data.size() < FileHeader + 40 || data[0] != 'B' || data[1] != 'M') return invalid();
  const std::uint32_t offset = u32(data, 10);
  const std::uint32_t infoSize = u32(data, 14);
  const std::int32_t width = static_cast<std::int32_t>(u32(data, 18));
  const std::int32_t height = static_cast<std::int32_t>(u32(data, 22));
  const std::uint32_t planes = u16(data, 26);
  const std::uint32_t bits = u16(data, 28);
  const std::uint32_t compression = u32(data, 30);
  std::uint32_t colours = u32(data, 46);
  // A limit of 4096 on both sides keeps the pixel buffer to 64 MiB. The height is widened before
  // abs because -2147483648 has no positive counterpart in 32 bits.
  if (infoSize < 40 || infoSize > data.size() - FileHeader || planes != 1 || compression != 0 ||
      (bits != 8 && bits != 24) || width < 1 || width > 4096 || height == 0 ||
      std::abs(static_cast<long>(height)) > 4096 || offset >= data.size())
    return invalid();
  if (bits == 8) {
    // Zero in this field stands for the full table of 256 colours.
    if (colours == 0) colours = 256;
    if (colours > 256) return invalid();
  }
  // Colours the file does not supply stay opaque black. With 256 entries any byte is a valid
  // index, so the pixel loop needs no range check.
  std::vector<std::uint32_t> palette(256, 0xff000000u);
  if (bits == 8) {
    const std::size_t table = FileHeader + infoSize;
    for (std::uint32_t i = 0; i < colours && table + 4 * i + 3 < data.size(); ++i) {
      const std::size_t at = table + 4 * i;
      palette[i] = 0xff000000u | (data[at + 2] << 16) | (data[at + 1] << 8) | data[at];
    }
  }
  SplashBitmap bitmap;
  bitmap.width = width;
  bitmap.height = static_cast<int>(std::abs(static_cast<long>(height)));
  bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0xff000000u);
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (120 + 31) /
  // 32 * 4 gives 16.
  const std::size_t stride = ((bits * static_cast<std::size_t>(width) + 31) / 32) * 4;
  for (int row = 0; row < bitmap.height; ++row) {
    const std::size_t fileRow = offset + static_cast<std::size_t>(row) * stride;
    // With a height of 600, file row 0 lands on shown row 599; with -600 it stays row 0.
    const int shownRow = height > 0 ? bitmap.height - 1 - row : row;
    std::uint32_t* out = &bitmap.pixels[static_cast<std::size_t>(shownRow) * bitmap.width];
    for (int x = 0; x < bitmap.width; ++x) {
      const std::size_t at = fileRow + (bits == 8 ? x : 3 * static_cast<std::size_t>(x));
      if (bits == 8) {
        // The rest of this row stays black, and the later rows stop at their first pixel.
        if (at >= data.size()) break;
        out[x] = palette[data[at]];
      } else {
        if (at + 2 >= data.size()) break;
        out[x] = 0xff000000u | (data[at + 2] << 16) | (data[at + 1] << 8) | data[at];
      }
    }
  }
  return bitmap;
}

std::pair<int, int> splashPosition(int screenWidth, int screenHeight) {
  // A 1920 x 1080 screen gives (560, 240) and a 640 x 480 one gives (-80, -60).
  return {static_cast<int>((screenWidth - 800) * 0.5),
          static_cast<int>((screenHeight - 600) * 0.5)};
}

}  // namespace quor
