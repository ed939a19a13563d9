#pragma once
// The growable arrays an IPmodule keeps its parsed lines in: points (POLYLINE: pairs) and strings.
// Both store themselves in binary: a 32-bit little-endian element count, then the elements
// (points as two 32-bit little-endian words, strings as a 32-bit length and their bytes).

#include <cstdint>
#include <string>
#include <vector>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/placed/Archive.h"

namespace quor {

class PointArray {
 public:
  int add(const ShapePoint& point);
  // An index outside the array reads (0, 0).
  ShapePoint getAt(int i) const;
  int getSize() const { return static_cast<int>(points_.size()); }
  // The growth step only mattered to an array that grew by fixed steps; it is accepted and unused.
  void setSize(int n, int growBy = -1);
  const std::vector<ShapePoint>& points() const { return points_; }

  // Stores the array, or loads it in place of the contents; a short or damaged stream gives false
  // and leaves the array as it was.
  bool Serialize(Archive& archive);

 private:
  std::vector<ShapePoint> points_;
};

class StringArray {
 public:
  int add(const std::string& text);
  // An index outside the array reads "" and is not written.
  std::string getAt(int i) const;
  void setAt(int i, const std::string& text);
  int getSize() const { return static_cast<int>(strings_.size()); }
  void setSize(int n, int growBy = -1);
  const std::vector<std::string>& strings() const { return strings_; }

  bool Serialize(Archive& archive);

 private:
  std::vector<std::string> strings_;
};

}  // namespace quor
