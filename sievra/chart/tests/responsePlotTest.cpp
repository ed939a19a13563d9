/*
 * Draws form states and hand-filled response arrays into in-memory images and checks the picture
 * by colour and by text. A FilterForm goes through render(), which has the chart log its texts
 * while it paints; tests then probe pixels at world coordinates and labels by their x column. The
 * last two tests skip the form and call a single curve routine on arrays they filled themselves.
 * Pixels are read only once the painter is gone.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sievra/chart/responsePlot.h"

namespace sievra {
namespace {

const QSize PlotSize(718, 392);

// One finished drawing. It keeps the chart that drew it, so that world points map to the same
// pixels afterwards.
struct Rendered {
  QImage image;
  std::vector<ChartText> texts;
  CChart chart{PlotSize};

  // Whether the colour lies within one pixel of the world point.
  bool near(double x, double y, ColorRef color) const {
    // The one-pixel margin absorbs the rounding from world units to whole pixels. Points on the
    // border need the bounds test below, since QImage::pixel must not be asked for positions
    // outside the image.
    QPoint p = chart.mapToDevice(CChartPoint(x, y));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        QPoint q = p + QPoint(dx, dy);
        if (image.rect().contains(q) &&
            (image.pixel(q) & 0xFFFFFF) == (toQColor(color).rgb() & 0xFFFFFF))
          return true;
      }
    return false;
  }

  int count(ColorRef color) const {
    int n = 0;
    // Both sides carry alpha 0xFF, because RGB32 pixels read back opaque, so whole values can be
    // compared without a mask.
    QRgb wanted = toQColor(color).rgb();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == wanted;
    return n;
  }

  // Gives the texts of one label column in the order they were drawn, heading first. Columns can
  // be as close as 92.0 (last frequency) and 92.5 (right axis), so x has to match almost exactly.
  std::vector<std::string> textsAt(double x) const {
    std::vector<std::string> found;
    for (const ChartText& t : texts)
      if (std::abs(t.at.x - x) < 1e-9) found.push_back(t.text);
    return found;
  }

  // The pointer leads into texts and lives no longer than this object; null when no text matches.
  const ChartText* find(const std::string& text) const {
    for (const ChartText& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
};

// The result lives on the heap because the chart logs through the address of texts and the painter
// draws on image; both must stay put until the pass and the painter end.
std::unique_ptr<Rendered> render(const FilterForm& form) {
  auto r = std::make_unique<Rendered>();
  r->image = QImage(PlotSize, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, which could be counted as curve colours.
  r->image.fill(Qt::black);
  r->chart.setTextLog(&r->texts);
  QPainter painter(&r->image);
  CChart::DrawingPass pass(r->chart, painter);
  drawResponsePlot(r->chart, form, false);
  return r;
}

// Four decades share 86 world units, 21.5 each, from 0.01 kHz at x = 6; the 1 kHz corner is two
// decades on, at 49. 0 dB lies at y = 10 and -100 dB at 90, 0.8 units per dB, so -3 dB is at 12.4.
TEST(ResponsePlot, DefaultLowPassCurveAndTemplate) {
  FilterForm form;
  auto r = render(form);
  EXPECT_TRUE(r->near(6.0, 10.0, Green));   // idx 0, 0 dB
  EXPECT_TRUE(r->near(49.0, 12.4, Green));  // idx 172, -3 dB
  // The 2 kHz stop edge is at 49 + 21.5 x log10(2) = 55.472. Its line ends at -30 dB, y = 10 + 30
  // x 0.8 = 34, so 33 is red and 40 is not.
  for (double y : {11.0, 20.0, 33.0}) EXPECT_TRUE(r->near(55.472, y, Red)) << y;
  EXPECT_FALSE(r->near(55.472, 40.0, Red));
  // The corner line runs the other way, from the -3 dB level at 12.4 down to the bottom, hence
  // nothing at 11.
  for (double y : {20.0, 50.0, 89.0}) EXPECT_TRUE(r->near(49.0, y, Cyan)) << y;
  EXPECT_FALSE(r->near(49.0, 11.0, Cyan));
  EXPECT_EQ(r->count(Yellow), 0);
  EXPECT_EQ(r->count(Blue), 0);
  EXPECT_GT(r->count(0x808080), 0);  // grid
}

TEST(ResponsePlot, PhaseAndDelayCurvesOnlyWhenAsked) {
  FilterForm form;
  form.setPhaseDegrees(true);
  auto phase = render(form);
  EXPECT_GT(phase->count(Yellow), 100);
  EXPECT_EQ(phase->count(Blue), 0);
  EXPECT_EQ(phase->textsAt(92.5), (std::vector<std::string>{"Deg", "180", "135", "90", "45", "0",
                                                            "-45", "-90", "-135", "-180"}));
  form.setPhaseRadians(true);
  EXPECT_EQ(render(form)->textsAt(92.5),
            (std::vector<std::string>{"Rad", "PI", "3/4PI", "PI/2", "PI/4", "0", "-PI/4", "-PI/2",
                                      "-3/4PI", "-PI"}));

  // Radians are still on here, so this also checks that the delay takes the place of the phase
  // curve and its labels.
  form.setGroupDelay(true);
  auto delay = render(form);
  EXPECT_EQ(delay->count(Yellow), 0);
  EXPECT_GT(delay->count(Blue), 100);
  // Labels fall by tenths of the largest delay: 0.9 x 0.82 gives 0.74.
  EXPECT_EQ(delay->textsAt(92.5),
            (std::vector<std::string>{" ms", "0.82", "0.74", "0.66", "0.57", "0.49", "0.41", "0.33",
                                      "0.25", "0.16", "0.08", "0.00"}));
  // The largest delay's label sits where the curve reaches its largest delay.
  const ChartText* top = delay->find("0.82");
  ASSERT_TRUE(top);
  EXPECT_DOUBLE_EQ(top->at.y, 10.0);

  form.setGroupDelay(false);
  EXPECT_TRUE(render(form)->textsAt(92.5).empty());
}

TEST(ResponsePlot, AxisLabels) {
  FilterForm form;
  auto r = render(form);
  EXPECT_EQ(r->textsAt(0.0), (std::vector<std::string>{"dB", "10", "0", "-10", "-20", "-30", "-40",
                                                       "-50", "-60", "-70", "-80", "-90", "-100"}));
  const ChartText* minus100 = r->find("-100");
  ASSERT_TRUE(minus100);
  EXPECT_DOUBLE_EQ(minus100->at.y, 90.0);
  std::vector<std::string> frequencies;
  for (int j = 0; j < 5; ++j) {
    auto at = r->textsAt(6.0 + j * 21.5);
    // An assertion that stops the test, since at[0] below needs an entry.
    ASSERT_EQ(at.size(), 1u) << j;
    frequencies.push_back(at[0]);
  }
  EXPECT_EQ(frequencies, (std::vector<std::string>{"0.01", "0.1", "1", "10", "100"}));
  ASSERT_TRUE(r->find("kHz"));
  EXPECT_DOUBLE_EQ(r->find("kHz")->at.y, 95.0);

  form.setAmplitudeVolts(true);
  EXPECT_EQ(render(form)->textsAt(1.0),
            (std::vector<std::string>{"V/V", "1.1", "1.0", "0.9", "0.8", "0.7", "0.6", "0.5", "0.4",
                                      "0.3", "0.2", "0.1", "0.0"}));
}

// A top decade d spans 10^(d-4) to 10^d kHz. The high pass gets d = -1, 0.00001 to 0.1 kHz,
// labelled 0.01 to 100 Hz; the 50 kHz stop edge gives d = 3, 0.1 to 1000 kHz.
TEST(ResponsePlot, TheFrequencyUnitFollowsTheSpan) {
  FilterForm highPass;
  highPass.selectFilterType(design::HighPass);
  highPass.setText(CornerHighEdit, "0.008");
  highPass.setText(StopHighEdit, "0.007");
  highPass.validateAndPlot();
  // A rejected form would keep the axes of its earlier span, and the label checks would then test
  // the wrong one.
  ASSERT_TRUE(highPass.designValid());
  auto hz = render(highPass);
  EXPECT_TRUE(hz->find("Hz"));
  EXPECT_FALSE(hz->find("kHz"));
  EXPECT_EQ(hz->textsAt(6.0), std::vector<std::string>{"0.01"});
  EXPECT_EQ(hz->textsAt(92.0), std::vector<std::string>{"100"});

  FilterForm lowPass;
  lowPass.setText(StopLowEdit, "50");
  lowPass.validateAndPlot();
  auto wide = render(lowPass);
  EXPECT_EQ(wide->textsAt(6.0), std::vector<std::string>{"0.1"});
  EXPECT_EQ(wide->textsAt(92.0), std::vector<std::string>{"1000"});
  EXPECT_TRUE(wide->find("kHz"));
}

TEST(ResponsePlot, AMarkedFormShowsOnlyTheAxesOfTheLastValidSpan) {
  FilterForm form;
  form.setGroupDelay(true);
  form.setText(StopLowEdit, "50");
  form.validateAndPlot();
  // A ripple of 0 fails the check, yet the axis must still end at the 1000 kHz set by the edit
  // before, not at the default 100.
  form.setText(RippleEdit, "0");
  form.validateAndPlot();
  auto r = render(form);
  for (ColorRef color : {Green, Red, Cyan, Blue, Yellow, ColorRef{0x808080}, ColorRef{0x404040}})
    EXPECT_EQ(r->count(color), 0) << std::hex << color;
  EXPECT_GT(r->count(White), 500);
  EXPECT_EQ(r->textsAt(92.0), std::vector<std::string>{"1000"});
  EXPECT_TRUE(r->textsAt(92.5).empty());  // no delay to label
}

// The arrays come back zeroed, so there is no largest delay to scale the curve by.
TEST(ResponsePlot, NoDelayAtAllIsAFlatLineOnTheBottom) {
  design::ResponseArrays response = design::allocResponseArrays(2, PlotArea{});
  ASSERT_EQ(response.minGroupDelay, 0.0);
  CChart chart(PlotSize);
  QImage image(PlotSize, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    // The inner block ends the pass and the painter before the pixels are read.
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    chart.selectPen(PenSolid, 1, Blue);
    drawGroupDelayCurve(chart, PlotArea{}, response);
  }
  int bottom = chart.mapToDevice(CChartPoint(0, 90)).y();
  int blue = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != 0xFF0000FFu) continue;
      EXPECT_EQ(y, bottom);
      ++blue;
    }
  EXPECT_GT(blue, 500);
}

TEST(ResponsePlot, ThePhaseLineBreaksAtItsWraps) {
  design::ResponseArrays response = design::allocResponseArrays(2, PlotArea{});
  for (std::size_t i = 0; i < response.phase.size(); ++i)
    response.phase[i] = i < 100 ? -170.0 : 170.0;  // -(-170) = 170 then -170: a jump of 340
  CChart chart(PlotSize);
  QImage image(PlotSize, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    chart.selectPen(PenSolid, 1, Yellow);
    drawPhaseCurve(chart, PlotArea{}, response);
  }
  // Both levels are drawn, and no column holds a vertical stroke between them.
  int yellowPixels = 0;
  int tallest = 0;
  for (int x = 0; x < image.width(); ++x) {
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y) yellow += image.pixel(x, y) == 0xFFFFFF00u;
    // The count covers both levels together, so the column of the jump may hold a few pixels; a
    // stroke joining 170 to -170 would fill far more than 3.
    tallest = std::max(tallest, yellow);
    yellowPixels += yellow;
  }
  EXPECT_GT(yellowPixels, 500);
  EXPECT_LE(tallest, 3);
}

}  // namespace
}  // namespace sievra
