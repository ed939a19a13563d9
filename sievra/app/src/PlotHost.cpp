/*
 * Shows the response plot from an off-screen image: redraw has the plotter draw into it, and
 * painting only copies it out.
 */
#include "sievra/app/PlotHost.h"

#include <QMouseEvent>
#include <QPainter>

namespace sievra {

PlotHost::PlotHost(QWidget* parent)
    : QWidget(parent), buffer_(Width, Height, QImage::Format_RGB32), chart_(QSize(Width, Height)) {
  setFixedSize(Width, Height);
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  // The image covers the whole fixed-size widget, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  buffer_.fill(Qt::black);
  chart_.setInvalidateHost([this] { update(); });
  // The chart asks about the plot frame's parent, the form, which is never maximised itself.
  chart_.setHostMaximised([this] { return parentWidget() && parentWidget()->isMaximized(); });
}

void PlotHost::redraw(const FilterForm& form) {
  plotter_.redraw(buffer_, chart_, form);
  update();
}

void PlotHost::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), buffer_, event->rect());
}

void PlotHost::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(event->position().toPoint(), (event->buttons() & Qt::LeftButton) != 0);
  QWidget::mouseMoveEvent(event);
}

}  // namespace sievra
