#pragma once
// What the tests that run one case on each chip model share: the three model families, the
// factory a ChipBench makes each with, and a pixel comparison of two pictures.

#include <QImage>
#include <QRect>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "quor/chip/QXCA384.h"
#include "quor/chip/QXCA459.h"

namespace quor::testing {

enum class Family { First, Model384, Model459 };

inline std::function<std::unique_ptr<ChipModel>(ChipUi&)> maker(Family family) {
  switch (family) {
    case Family::Model384:
      return [](ChipUi& ui) { return newQXCA384(ui); };
    case Family::Model459:
      return [](ChipUi& ui) { return newQXCA459(ui); };
    default:
      return {};
  }
}

inline const char* familyName(Family family) {
  switch (family) {
    case Family::Model384:
      return "QXCA384";
    case Family::Model459:
      return "QXCA459";
    default:
      return "QXCA217";
  }
}

// The pixels in which two pictures differ, and the box around them.
struct Difference {
  int pixels = 0;
  QRect box;

  std::string where() const {
    return std::to_string(pixels) + " pixels within (" + std::to_string(box.left()) + ", " +
           std::to_string(box.top()) + ") - (" + std::to_string(box.right()) + ", " +
           std::to_string(box.bottom()) + ")";
  }
};

// With CHIP_PICTURES_DIR set, the first pixels that differ are printed.
inline Difference compare(const QImage& a, const QImage& b) {
  const bool print = std::getenv("CHIP_PICTURES_DIR") != nullptr;
  Difference d;
  if (a.size() != b.size() || a.format() != b.format()) return {a.width() * a.height(), a.rect()};
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (rowA[x] == rowB[x]) continue;
      ++d.pixels;
      d.box |= QRect(x, y, 1, 1);
      if (print && d.pixels <= 12)
        std::printf("  (%d,%d) %06x, %06x in the other\n", x, y, rowA[x] & 0xFFFFFFu,
                    rowB[x] & 0xFFFFFFu);
    }
  }
  return d;
}

}  // namespace quor::testing
