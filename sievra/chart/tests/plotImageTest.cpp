// The plot as pictures: every case is drawn, directly and through the plotter's cached layer, and
// compared pixel for pixel with the image saved in tests/data/plots; a plotter that lives through
// a run of edits draws what a direct drawing of each state does. SIEVRA_SAVE_PLOTS=<folder>
// writes the images instead of comparing.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>
#include <string>

#include "sievra/chart/ResponsePlotter.h"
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

QImage drawDirectly(const FilterForm& form, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  CChart chart(size);
  QPainter painter(&image);
  CChart::DrawingPass pass(chart, painter);
  drawResponsePlot(chart, form, false);
  return image;
}

QImage render(const PlotCase& c) {
  FilterForm form;
  c.setUp(form);
  return drawDirectly(form, c.size);
}

QImage renderThroughPlotter(const PlotCase& c) {
  FilterForm form;
  c.setUp(form);
  CChart chart(c.size);
  QImage buffer;
  ResponsePlotter plotter;
  plotter.redraw(buffer, chart, form);
  return buffer;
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
  for (const PlotCase& c : Cases) {
    EXPECT_EQ(differences(render(c), c.name), 0) << c.name;
    EXPECT_EQ(differences(renderThroughPlotter(c), c.name), 0) << c.name << " through the plotter";
  }
}

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  return count;
}

// One plotter through a run of edits, each compared with a direct drawing of the same state. The
// layer is rebuilt exactly when the span, an option, the validity or the size changes: a stale
// layer shows as pixels of the old axes, and a missed restore as pixels of the old curves.
TEST(PlotImages, APlotterThroughEditsDrawsWhatADirectDrawingDoes) {
  struct Step {
    const char* name;
    std::function<void(FilterForm&)> edit;
    bool rebuilds;
  };
  auto typed = [](int id, const char* text) {
    return [id, text](FilterForm& form) {
      form.setText(id, text);
      form.validateAndPlot();
    };
  };
  const Step steps[] = {
      {"first", [](FilterForm&) {}, true},
      {"ripple", typed(RippleEdit, "1"), false},
      {"steeper", typed(AttenuationEdit, "60"), false},
      {"decade", typed(StopLowEdit, "50"), true},
      {"degrees", withDegrees, true},
      {"elliptic", [](FilterForm& form) { form.selectApproximation(design::Elliptic); }, false},
      {"radians", withRadians, true},
      {"delay",
       [](FilterForm& form) {
         form.setPhaseRadians(false);
         form.setGroupDelay(true);
       },
       true},
      {"delay moves", typed(CornerLowEdit, "5"), false},
      {"volts", [](FilterForm& form) { form.setAmplitudeVolts(true); }, true},
      {"marked", marked, true},
      {"valid again", typed(RippleEdit, "2"), true},
      {"band pass", [](FilterForm& form) { form.selectFilterType(design::BandPass); }, true},
  };
  FilterForm form;
  ResponsePlotter plotter;
  QImage buffer;
  for (QSize size : {Default, FullHd}) {
    CChart chart(size);
    form = FilterForm();
    int builds = plotter.layerBuilds();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.edit(form);
      plotter.redraw(buffer, chart, form);
      EXPECT_EQ(differingPixels(buffer, drawDirectly(form, size)), 0) << size.width();
      builds += step.rebuilds;
      EXPECT_EQ(plotter.layerBuilds(), builds);
    }
    // A buffer that someone else drew on is drawn afresh.
    buffer.fill(Qt::red);
    plotter.redraw(buffer, chart, form);
    EXPECT_EQ(differingPixels(buffer, drawDirectly(form, size)), 0);
  }
}

}  // namespace
}  // namespace sievra
