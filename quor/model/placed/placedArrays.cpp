/*
 * Growable arrays whose reads outside the range give a default value, and whose single Serialize
 * method works in both directions: the archive's mode decides whether elements are written or
 * read. Loading fills a local vector and moves it into the member only after the last element, so
 * every early return leaves the old contents in place.
 */
#include "quor/model/placed/placedArrays.h"

#include <algorithm>

namespace quor {

// Returns the new element's index, so the first add to an empty array gives 0.
int PointArray::add(const ShapePoint& point) {
  points_.push_back(point);
  return getSize() - 1;
}

ShapePoint PointArray::getAt(int i) const {
  return i >= 0 && i < getSize() ? points_[i] : ShapePoint{};
}

// A negative size empties the array.
void PointArray::setSize(int n, int /*growBy*/) { points_.resize(std::max(n, 0)); }

bool PointArray::Serialize(Archive& archive) {
  if (archive.isStoring()) {
    archive.writeWord(static_cast<std::uint32_t>(points_.size()));
    for (const ShapePoint& p : points_) {
      // The cast keeps the bit pattern: -3 is stored as 0xFFFFFFFD, and the cast back on loading
      // gives -3 again.
      archive.writeWord(static_cast<std::uint32_t>(p.x));
      archive.writeWord(static_cast<std::uint32_t>(p.y));
    }
    return true;
  }
  std::uint32_t count = 0;
  if (!archive.readWord(count)) return false;
  // Grown as the points arrive, so that a damaged count cannot ask for memory up front.
  std::vector<ShapePoint> read;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    if (!archive.readWord(x) || !archive.readWord(y)) return false;
    read.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
  }
  points_ = std::move(read);
  return true;
}

int StringArray::add(const std::string& text) {
  strings_.push_back(text);
  return getSize() - 1;
}

std::string StringArray::getAt(int i) const {
  return i >= 0 && i < getSize() ? strings_[i] : std::string();
}

void StringArray::setAt(int i, const std::string& text) {
  if (i >= 0 && i < getSize()) strings_[i] = text;
}

void StringArray::setSize(int n, int /*growBy*/) { strings_.resize(std::max(n, 0)); }

bool StringArray::Serialize(Archive& archive) {
  if (archive.isStoring()) {
    archive.writeWord(static_cast<std::uint32_t>(strings_.size()));
    for (const std::string& s : strings_) {
      archive.writeWord(static_cast<std::uint32_t>(s.size()));
      archive.writeBytes(s);
    }
    return true;
  }
  std::uint32_t count = 0;
  if (!archive.readWord(count)) return false;
  std::vector<std::string> read;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0;
    std::string text;
    // The order matters: the length must be known before its bytes can be asked for.
    if (!archive.readWord(length) || !archive.readBytes(length, text)) return false;
    read.push_back(std::move(text));
  }
  strings_ = std::move(read);
  return true;
}

}  // namespace quor
