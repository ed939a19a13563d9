// The plot as pictures: every case is drawn and compared pixel for pixel with the image saved in
// tests/data/plots. SIEVRA_SAVE_PLOTS=<folder> writes the images instead of comparing.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>
#include <string>

#include "sievra/chart/responsePlot.h"

namespace sievra {
namespace {

const QSize Default(718, 392);
const QSize FullHd(1920, 1080);

struct PlotCase {
  const char* name;
  QSize size;
  std::function<void(FilterForm&)> setUp;
};

void bandPassEllipticPhase(FilterForm& form) {
  form.selectFilterType(design::BandPass);
  form.selectApproximation(design::Elliptic);
  form.setPhaseDegrees(true);
}

void marked(FilterForm& form) {
  form.setText(RippleEdit, "0");
  form.validateAndPlot();
}

void withDelay(FilterForm& form) { form.setGroupDelay(true); }
void withDegrees(FilterForm& form) { form.setPhaseDegrees(true); }
void withRadians(FilterForm& form) { form.setPhaseRadians(true); }

const PlotCase Cases[] = {
    {"default", Default, [](FilterForm&) {}},
    {"bandpass_elliptic_phase", Default, bandPassEllipticPhase},
    {"marked", Default, marked},
    {"delay", Default, withDelay},
    {"highpass_volts", Default,
     [](FilterForm& form) {
       form.selectFilterType(design::HighPass);
       form.setAmplitudeVolts(true);
     }},
    {"bandstop_chebyshev_radians", Default,
     [](FilterForm& form) {
       form.selectFilterType(design::BandStop);
       form.selectApproximation(design::Chebyshev);
       form.setPhaseRadians(true);
     }},
    {"full_hd", FullHd, [](FilterForm&) {}},
    {"full_hd_degrees", FullHd, withDegrees},
    {"full_hd_radians", FullHd, withRadians},
    {"full_hd_delay", FullHd, withDelay},
    {"full_hd_bandpass_elliptic_phase", FullHd, bandPassEllipticPhase},
    {"full_hd_marked", FullHd, marked},
};

QImage render(const PlotCase& c) {
  FilterForm form;
  c.setUp(form);
  QImage image(c.size, QImage::Format_RGB32);
  image.fill(Qt::black);
  CChart chart(c.size);
  QPainter painter(&image);
  CChart::DrawingPass pass(chart, painter);
  drawResponsePlot(chart, form, false);
  return image;
}

QString savedPath(const char* name) {
  return QStringLiteral(PLOT_IMAGES "/%1.png").arg(QString::fromLatin1(name));
}

// Counts the differing pixels; a picture that differs is written beside the test for a look.
int differences(const QImage& actual, const char* name) {
  QImage saved(savedPath(name));
  if (saved.isNull() || saved.size() != actual.size()) return actual.width() * actual.height();
  saved = saved.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      count += (actual.pixel(x, y) & 0xFFFFFF) != (saved.pixel(x, y) & 0xFFFFFF);
  if (count) actual.save(QDir::temp().filePath(QStringLiteral("%1.actual.png").arg(name)));
  return count;
}

TEST(PlotImages, EveryCaseMatchesItsSavedPicture) {
  if (const char* folder = std::getenv("SIEVRA_SAVE_PLOTS")) {
    for (const PlotCase& c : Cases)
      ASSERT_TRUE(render(c).save(QDir(folder).filePath(QString::fromLatin1(c.name) + ".png")));
    GTEST_SKIP() << "saved to " << folder;
  }
  for (const PlotCase& c : Cases) EXPECT_EQ(differences(render(c), c.name), 0) << c.name;
}

}  // namespace
}  // namespace sievra
