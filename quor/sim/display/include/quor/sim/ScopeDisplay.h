#pragma once
// The oscilloscope's display picture. Every change redraws it whole: black, the dotted grid, then
// the pressed traces and the cursor exclusive-or'ed in, so crossings show as they always have.
// The window only copies the picture; hit tests read its pixels.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <vector>

#include "quor/sim/scope/ScopeModel.h"

class QPainter;

namespace quor {

class ScopeDisplay {
 public:
  explicit ScopeDisplay(const scope::ScopeModel& model) : model_(model) {}

  void redraw();
  const QImage& image() const { return image_; }
  // The channel 1-4 whose colour the pixel has exactly, 0 for none or outside.
  int channelAt(int x, int y) const;

 private:
  void xorTrace(QPainter& target, const std::vector<QPoint>& line, const QColor& colour);

  const scope::ScopeModel& model_;
  QImage image_;
  QImage layer_;
};

}  // namespace quor
