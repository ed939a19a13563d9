#pragma once
// Draws the form's plot into the screen's back buffer on every recompute. The axes, their labels
// and the grid are kept as a picture of their own, rebuilt when what they show changes; each
// redraw puts back the picture where the last frame drew and draws the new frame over it.

#include <QImage>
#include <QRect>
#include <optional>
#include <vector>

#include "sievra/chart/responsePlot.h"

namespace sievra {

class ResponsePlotter {
 public:
  // The buffer has the chart's size. A buffer changed by anyone else since the last redraw is
  // drawn afresh.
  void redraw(QImage& buffer, CChart& chart, const FilterForm& form);

  // How often the layer was drawn.
  int layerBuilds() const { return layerBuilds_; }

 private:
  // Puts the layer back where the last frame drew.
  void restore(QImage& buffer) const;

  QImage layer_;
  std::optional<PlotLayerKey> layerKey_;
  std::vector<QRect> covered_;  // where the last frame drew
  qint64 bufferKey_ = 0;        // the buffer as the last frame left it
  int layerBuilds_ = 0;
};

}  // namespace sievra
