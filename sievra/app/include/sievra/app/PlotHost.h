#pragma once
// The plot frame of the form: it owns the chart and its back buffer, draws the response into the
// buffer when asked and only copies it to the screen when painted.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "sievra/chart/CChart.h"
#include "sievra/chart/ResponsePlotter.h"
#include "sievra/form/FilterForm.h"

namespace sievra {

class PlotHost : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Width = 718;
  static constexpr int Height = 392;

  explicit PlotHost(QWidget* parent = nullptr);

  CChart& chart() { return chart_; }
  const QImage& backBuffer() const { return buffer_; }
  // Draws the form's plot into the buffer.
  void redraw(const FilterForm& form);

 signals:
  void mouseMoved(QPoint position, bool leftButton);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage buffer_;
  CChart chart_;
  ResponsePlotter plotter_;
};

}  // namespace sievra
