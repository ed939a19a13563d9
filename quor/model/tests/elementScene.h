#pragma once
// A canvas for the element tests: a view of the given client size at zoom 1 whose drawing is
// recorded, with the stroke font of the run layout.

#include <string>
#include <vector>

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "testSupport.h"

namespace quor {

inline void PrintTo(const WorldRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

struct ElementScene {
  explicit ElementScene(int width = 768, int height = 537, float zoom = 1.0f)
      : host(width, height) {
    canvas.setText(START_DIR);
    canvas.getDC();
    canvas.setZoom(zoom);
    canvas.updateExtents();
  }
  RecordingDC& dc() { return *host.recordingDC(); }
  // The drawing calls since the last look, as text.
  std::vector<std::string> drawn() {
    std::vector<std::string> out = dc().drawing();
    dc().clear();
    return out;
  }
  // The drawing calls since the last look, with their pens and brushes.
  std::vector<DcCall> drawingCalls() {
    std::vector<DcCall> out;
    for (const DcCall& call : dc().calls()) {
      if (call.name == "moveTo" || call.name == "lineTo" || call.name == "rectangle" ||
          call.name == "ellipse" || call.name == "polygon" || call.name == "textOut") {
        out.push_back(call);
      }
    }
    dc().clear();
    return out;
  }

  testing::FakeCanvasHost host;
  CCanvas canvas{host};
};

inline bool intersects(const DeviceRect& a, const DeviceRect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace quor
