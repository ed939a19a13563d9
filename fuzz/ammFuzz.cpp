// IPmodule files through the designer's reader, as a file of a library: read or refused, never
// with more than a few boxes, whatever the bytes.

#include <string>

#include "fuzzSupport.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/testing/FakeCanvasHost.h"

namespace {

// A handful: one box a kind of damaged line, the last summing up the rest.
constexpr int MaxBoxes = 5;

struct Scene {
  quor::testing::FakeCanvasHost host{400, 400};
  quor::CCanvas canvas{host};
  Scene() {
    canvas.getDC();
    canvas.updateExtents();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scene scene;
  fuzz::CountingSink& boxes = fuzz::boxes();
  const std::string path = fuzz::writeScratchFile("T01.amm", fuzz::asText(data, size));
  // The first byte chooses whether the design asks for another version of the module.
  const std::string wanted = size > 0 && (data[0] & 1) ? "2" : "";
  boxes.reset();
  quor::Circuit circuit(scene.canvas);
  circuit.readIPmodule(path, "Fuzz", "(T01) Test", wanted);
  if (boxes.count() > MaxBoxes) fuzz::fail(std::to_string(boxes.count()) + " boxes for one file");
  for (int p = 0; p < circuit.getPortCount(); ++p) circuit.getPortCentre(p);
  circuit.portAtPoint(0, 0);
  return 0;
}
