// The IPmodule's cell bit streams: capacitor codes and what a port's cell uses.

#include <array>
#include <cstdint>

#include "quor/model/circuit/Circuit.h"
#include "quor/model/fabric/coreCellBitstream.h"

namespace quor {
namespace {

constexpr int ImageSize = 104;
using Image = std::array<std::int32_t, ImageSize>;

// First coreRam1 switch of CA, CB, CC, CD and CI; each code is eight switches, bit 0 first.
constexpr int CodeSwitches[5] = {12, 86, 2, 96, 48};

// The switches that decide what the cell of a port uses.
constexpr int PortSwitches1[] = {27, 28, 29, 30, 76, 77, 78, 79, 80, 81};
constexpr int PortSwitches2[] = {7, 21, 22, 33, 34, 76, 77, 89, 90};

}  // namespace

std::string Circuit::getBitstreamLine(int i) const { return bitstreams_.getAt(i); }

void Circuit::loadCellRamArrays(int i) {
  Image image1{};
  Image image2{};
  if (parseCoreCellBitstream(getBitstreamLine(i), image1, image2) == 0) {
    info("loadRamArrays failed...");
    return;
  }
  if (i < 0 || i >= MaxUsedCells) return;
  for (int k = 0; k < 5; ++k) {
    int code = 0;
    for (int bit = 0; bit < 8; ++bit) code |= image1[CodeSwitches[k] + bit] << bit;
    codes_[i][k] = code;
  }
}

int Circuit::loadRamArrays(int port) {
  const PortRecord& record = getPortRecord(port);
  Image image1{};
  Image image2{};
  if (parseCoreCellBitstream(getBitstreamLine(findUsedCell(record.offsetX, record.offsetY)), image1,
                             image2) == 0) {
    info("loadRamArrays failed...");
    return 0;
  }
  bool any = false;
  for (int s : PortSwitches1) any = any || image1[s] != 0;
  for (int s : PortSwitches2) any = any || image2[s] != 0;
  if (!any) return 0;
  return image1[78] != 0 ? 1 : 2;
}

}  // namespace quor
