/*
 * Tests the filter form through its public calls, without a window: edits, type and option
 * changes, plot markers, mouse readout and dragging. Each test builds its own form, which starts
 * as a valid low pass, changes it and checks texts, marks, status line and recompute count. The
 * mouse tests work in plot units, where the plot runs from 6 to 92 across, so their expected texts
 * follow from the axis scale. Many expectations depend on the default texts checked in the first
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "sievra/form/FilterForm.h"

namespace sievra {
namespace {

using design::BandPass;
using design::BandStop;
using design::HighPass;
using design::LowPass;

constexpr const char* OutOfRange = "INPUT PARAMETER OUT OF RANGE - UNABLE TO PLOT";
constexpr const char* Conflict = "PARAMETER CONFLICT - UNABLE TO PLOT";
constexpr const char* AboveCap = "FILTER ORDER ABOVE 30 - UNABLE TO PLOT";

using Edits = std::vector<std::pair<int, std::string>>;

// Sets all texts before the one validateAndPlot call, so edges that only fit together are judged
// together.
void type(FilterForm& form, const Edits& edits) {
  for (const auto& [id, text] : edits) form.setText(id, text);
  form.validateAndPlot();
}

// Gives one text for each approximation in the order of their values; the fifth entry is Bessel.
std::vector<std::string> columns(const FilterForm& form, bool poles) {
  std::vector<std::string> texts;
  for (int a = 0; a <= design::Bessel; ++a)
    texts.push_back(poles ? form.polesText(a) : form.cabsText(a));
  return texts;
}

TEST(FilterForm, StartsWithTheDefaultLowPassDesigned) {
  FilterForm form;
  EXPECT_EQ(form.text(RippleEdit), "3.0");
  EXPECT_EQ(form.text(StopLowEdit), "2.0");
  EXPECT_EQ(form.text(StopHighEdit), "10.0");
  EXPECT_EQ(form.text(CornerLowEdit), "1.0");
  EXPECT_EQ(form.text(CornerHighEdit), "20.0");
  EXPECT_EQ(form.text(GainEdit), "0.0");
  EXPECT_EQ(form.text(ClockEdit), "1000.0");
  EXPECT_EQ(form.text(AttenuationEdit), "30.0");
  EXPECT_TRUE(form.designValid());
  EXPECT_TRUE(form.ipmodulesEnabled());
  EXPECT_TRUE(form.errorFieldList().empty());
  // Building the form already counts as one recompute.
  EXPECT_EQ(form.recomputeCount(), 1);
  // The samples have the indices 0 to 344, which the mouse tests rely on.
  EXPECT_EQ(form.result().response.pointCount, 345);
  // The axis ends at 10 to the power of 2, that is 100 KHz.
  EXPECT_EQ(form.axisTopDecade(), 2);
  EXPECT_EQ(form.polesText(design::Bessel), "");
  EXPECT_EQ(form.cabsText(design::Bessel), "");
  EXPECT_NE(form.polesText(design::Butterworth), "");
}

// One row of the validation table. A case with several steps shows that marks from an earlier step
// are replaced, not added to.
struct ValidationCase {
  const char* name;
  int filterType;
  std::vector<Edits> steps;  // each step is typed, then recomputed
  std::vector<int> marked;   // after the last step
  const char* status;        // nullptr: the design is valid
};

TEST(FilterForm, ValidationMarksTheFailedEditsInTheFormsArrangement) {
  // The marks come in a fixed order, not in the order of typing: attenuation is typed before
  // ripple but listed after it. Equal values already conflict, as with a low pass stop of 1.0
  // against the default corner of 1.0. Edits that the type greys out are still checked for their
  // range.
  const ValidationCase cases[] = {
      {"ripple 10.0", LowPass, {{{RippleEdit, "10.0"}}}, {RippleEdit}, OutOfRange},
      {"ripple 0.0099", LowPass, {{{RippleEdit, "0.0099"}}}, {RippleEdit}, OutOfRange},
      // The labels' own limits, although read a float step away from them.
      {"ripple 0.01", LowPass, {{{RippleEdit, "0.01"}}}, {}, nullptr},
      {"LP corner 0.007",
       LowPass,
       {{{CornerLowEdit, "0.007"}, {StopLowEdit, "0.014"}}},
       {},
       nullptr},
      {"ripple abc", LowPass, {{{RippleEdit, "abc"}}}, {RippleEdit}, OutOfRange},
      {"ripple 9.99", LowPass, {{{RippleEdit, "9.99"}}}, {}, nullptr},
      {"ripple 0.011", LowPass, {{{RippleEdit, "0.011"}}}, {}, nullptr},
      {"ripple 9 over attenuation 5",
       LowPass,
       {{{AttenuationEdit, "5"}, {RippleEdit, "9"}}},
       {RippleEdit, AttenuationEdit},
       Conflict},
      {"ripple 0 after a conflict",
       LowPass,
       {{{AttenuationEdit, "5"}, {RippleEdit, "9"}}, {{RippleEdit, "0"}}},
       {RippleEdit},
       OutOfRange},
      {"ripple 3 after both",
       LowPass,
       {{{AttenuationEdit, "5"}, {RippleEdit, "9"}}, {{RippleEdit, "0"}}, {{RippleEdit, "3"}}},
       {},
       nullptr},
      {"attenuation equal to ripple",
       LowPass,
       {{{AttenuationEdit, "5"}, {RippleEdit, "5"}}},
       {RippleEdit, AttenuationEdit},
       Conflict},
      {"LP stop 1.0", LowPass, {{{StopLowEdit, "1.0"}}}, {CornerLowEdit, StopLowEdit}, Conflict},
      {"HP stop high 20",
       HighPass,
       {{{StopHighEdit, "20"}}},
       {CornerHighEdit, StopHighEdit},
       Conflict},
      {"BP corner high 25",
       BandPass,
       {{{CornerHighEdit, "25"}}},
       {CornerHighEdit, StopHighEdit},
       Conflict},
      {"BP corner low 15",
       BandPass,
       {{{CornerLowEdit, "15"}}},
       {CornerLowEdit, CornerHighEdit},
       Conflict},
      {"BS stop low 15", BandStop, {{{StopLowEdit, "15"}}}, {StopLowEdit, StopHighEdit}, Conflict},
      {"LP greyed stop high 2000", LowPass, {{{StopHighEdit, "2000"}}}, {StopHighEdit}, OutOfRange},
      {"HP greyed corner low 0", HighPass, {{{CornerLowEdit, "0"}}}, {CornerLowEdit}, OutOfRange},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    FilterForm form;
    // The type is chosen before typing, because changing it can swap the frequency texts.
    form.selectFilterType(c.filterType);
    for (const Edits& step : c.steps) type(form, step);
    EXPECT_EQ(form.errorFieldList(), c.marked);
    if (c.status) {
      EXPECT_EQ(form.statusLine(), c.status);
      EXPECT_FALSE(form.designValid());
      EXPECT_FALSE(form.ipmodulesEnabled());
      // Five empty texts: a marked form clears the columns of all approximations, not just the
      // selected one.
      EXPECT_EQ(columns(form, true), std::vector<std::string>(5));
      EXPECT_EQ(columns(form, false), std::vector<std::string>(5));
    } else {
      // With a valid design the status line shows the legend of the result.
      EXPECT_EQ(form.statusLine(), form.result().legend);
      EXPECT_TRUE(form.designValid());
      EXPECT_TRUE(form.ipmodulesEnabled());
    }
  }
}

TEST(FilterForm, AnOrderAboveTheCapMarksTheEdgesButKeepsPolesAndCabs) {
  FilterForm form;
  // 999.99994 reads as the float just below 1000, so corner and stop are one float step apart and
  // the orders become huge.
  type(form, {{CornerLowEdit, "999.99994"}, {StopLowEdit, "1000"}});
  EXPECT_EQ(form.statusLine(), AboveCap);
  EXPECT_EQ(form.errorFieldList(), (std::vector<int>{CornerLowEdit, StopLowEdit}));
  EXPECT_FALSE(form.designValid());
  EXPECT_FALSE(form.ipmodulesEnabled());
  // Only the elliptic order, 19, is within the cap of 30, which is why selecting it below gives a
  // valid design. The columns stay filled here, unlike after a range error or a conflict.
  EXPECT_EQ(columns(form, true),
            (std::vector<std::string>{"56619037", "11875", "11875", "19", ""}));
  EXPECT_EQ(columns(form, false), (std::vector<std::string>{"**", "**", "**", "**", ""}));

  // An approximation that fits can be picked straight away.
  form.selectApproximation(design::Elliptic);
  EXPECT_TRUE(form.errorFieldList().empty());
  EXPECT_TRUE(form.designValid());
  EXPECT_EQ(form.statusLine(), "+ = Multiple FPAAs required!    ** = Filter cannot be realized!");
}

TEST(FilterForm, AboveTheCapBandTypesMarkAllFourEdges) {
  FilterForm form;
  form.selectFilterType(BandPass);
  // The band pass corners are 2.0 and 10.0 by default, so both stops now sit just outside them and
  // the transitions are very narrow.
  type(form, {{StopLowEdit, "1.999"}, {StopHighEdit, "10.01"}});
  // The marks below mean something only if the cap, and not a conflict, was the cause.
  ASSERT_EQ(form.statusLine(), AboveCap);
  EXPECT_EQ(form.errorFieldList(),
            (std::vector<int>{CornerLowEdit, StopLowEdit, CornerHighEdit, StopHighEdit}));
}

TEST(FilterForm, BesselIsNotDesignedAndLeavesItsColumnsEmpty) {
  FilterForm form;
  form.selectApproximation(design::Bessel);
  EXPECT_FALSE(form.designValid());
  // An undesigned Bessel is not an input error, so no edit is marked.
  EXPECT_TRUE(form.errorFieldList().empty());
  EXPECT_EQ(form.polesText(design::Bessel), "");
  EXPECT_EQ(form.cabsText(design::Bessel), "");
  EXPECT_NE(form.polesText(design::Butterworth), "");
  // There is no response to read from, so even a sample index inside the grid gives an empty text.
  EXPECT_EQ(form.readout(172), "");
}

TEST(FilterForm, BandLayoutFollowsTheType) {
  FilterForm form;
  // The order is corner low, corner high, stop low, stop high.
  auto frequencies = [&] {
    return std::vector<std::string>{form.text(CornerLowEdit), form.text(CornerHighEdit),
                                    form.text(StopLowEdit), form.text(StopHighEdit)};
  };
  const std::vector<std::string> low = {"1.0", "20.0", "2.0", "10.0"};
  // The band layout swaps corner and stop on each side, so that the corners, 2 and 10, lie inside
  // the stops, 1 and 20.
  const std::vector<std::string> band = {"2.0", "10.0", "1.0", "20.0"};
  form.selectFilterType(BandPass);
  EXPECT_TRUE(form.bandLayout());
  EXPECT_EQ(frequencies(), band);
  EXPECT_TRUE(form.designValid());
  form.selectFilterType(LowPass);
  EXPECT_FALSE(form.bandLayout());
  EXPECT_EQ(frequencies(), low);
  // Going from band pass to band stop must swap the texts back, since only the band pass uses the
  // band layout.
  form.selectFilterType(BandPass);
  form.selectFilterType(BandStop);
  EXPECT_EQ(frequencies(), low);
  EXPECT_TRUE(form.designValid());
  form.selectFilterType(HighPass);
  EXPECT_EQ(frequencies(), low);
  EXPECT_TRUE(form.designValid());
}

// A label and a unit must follow their edit, so all three are checked for each edge.
TEST(FilterForm, EachTypeEnablesItsEdgesWithTheirLabelsAndUnits) {
  const int low[] = {CornerLowEdit, StopLowEdit,   CornerLowLabel,
                     StopLowLabel,  CornerLowUnit, StopLowUnit};
  const int high[] = {CornerHighEdit, StopHighEdit,   CornerHighLabel,
                      StopHighLabel,  CornerHighUnit, StopHighUnit};
  const struct {
    int type;
    bool low, high;
  } cases[] = {{LowPass, true, false},
               {HighPass, false, true},
               {BandPass, true, true},
               {BandStop, true, true}};
  for (const auto& c : cases) {
    FilterForm form;
    form.selectFilterType(c.type);
    for (int id : low) EXPECT_EQ(form.isFieldEnabled(id), c.low) << c.type << " " << id;
    for (int id : high) EXPECT_EQ(form.isFieldEnabled(id), c.high) << c.type << " " << id;
    // Ripple does not depend on the type.
    EXPECT_TRUE(form.isFieldEnabled(RippleEdit));
  }
}

TEST(FilterForm, OptionExclusivity) {
  FilterForm form;
  form.setAmplitudeVolts(true);
  EXPECT_FALSE(form.options().amplitudeDb);
  // The scale follows the option that was switched on last.
  EXPECT_FALSE(form.amplitudeScaleDb());
  form.setAmplitudeDb(true);
  EXPECT_FALSE(form.options().amplitudeVolts);
  EXPECT_TRUE(form.amplitudeScaleDb());
  // Unchecking dB leaves V/V alone.
  form.setAmplitudeVolts(true);
  form.setAmplitudeDb(true);
  form.setAmplitudeDb(false);
  EXPECT_FALSE(form.options().amplitudeVolts);
  EXPECT_FALSE(form.options().amplitudeDb);
  // With both amplitude curves off the scale stays in dB.
  EXPECT_TRUE(form.amplitudeScaleDb());

  // Degrees, radians and group delay exclude one another; switching one on clears the other two.
  form.setPhaseDegrees(true);
  form.setGroupDelay(true);
  EXPECT_FALSE(form.options().phaseDegrees);
  EXPECT_TRUE(form.options().groupDelay);
  form.setPhaseRadians(true);
  EXPECT_FALSE(form.options().groupDelay);
  EXPECT_TRUE(form.options().phaseRadians);
  form.setPhaseDegrees(true);
  EXPECT_FALSE(form.options().phaseRadians);
  // Unchecking one phase unit clears the other and the delay all the same.
  form.setGroupDelay(true);
  form.setPhaseRadians(false);
  EXPECT_FALSE(form.options().groupDelay);
  EXPECT_FALSE(form.options().phaseDegrees);
  EXPECT_FALSE(form.options().phaseRadians);
}

// The handlers run one after another on the same form, so each starts from the state the earlier
// ones left. The count is taken before each call, which ties a failure to a single handler.
TEST(FilterForm, EveryHandlerRecomputesOnce) {
  FilterForm form;
  const std::pair<const char*, std::function<void()>> handlers[] = {
      {"type", [&] { form.selectFilterType(BandPass); }},
      {"approximation", [&] { form.selectApproximation(design::Chebyshev); }},
      {"dB", [&] { form.setAmplitudeDb(false); }},
      {"V/V", [&] { form.setAmplitudeVolts(true); }},
      {"degrees", [&] { form.setPhaseDegrees(true); }},
      {"radians", [&] { form.setPhaseRadians(true); }},
      {"delay", [&] { form.setGroupDelay(true); }},
      {"step", [&] { form.setStep(true); }},
      {"impulse", [&] { form.setImpulse(true); }},
      {"pole-zero", [&] { form.setPoleZero(true); }},
      {"small signal", [&] { form.setSmallSignal(true); }},
      {"new", [&] { form.newFilter(); }},
  };
  for (const auto& [name, handler] : handlers) {
    int before = form.recomputeCount();
    handler();
    EXPECT_EQ(form.recomputeCount(), before + 1) << name;
  }
}

TEST(FilterForm, SmallSignalChangesTheCabsButNotTheCurves) {
  FilterForm form;
  form.selectFilterType(BandPass);
  // The gain makes the signal range matter: with small signal on, the first two approximations can
  // no longer be realized.
  type(form, {{GainEdit, "10"}});
  ASSERT_TRUE(form.designValid());
  EXPECT_EQ(columns(form, false), (std::vector<std::string>{"8", "6", "8", "8", ""}));
  // A copy, because the next call recomputes the result.
  design::ResponseArrays before = form.result().response;
  form.setSmallSignal(true);
  EXPECT_EQ(columns(form, false), (std::vector<std::string>{"**", "**", "8", "8", ""}));
  EXPECT_EQ(form.result().response.amplitudeDb, before.amplitudeDb);
  EXPECT_EQ(form.result().response.phase, before.phase);
}

TEST(FilterForm, NewKeepsTheOtherPlotOptions) {
  FilterForm form;
  form.setAmplitudeVolts(true);
  form.setPhaseDegrees(true);
  form.selectFilterType(BandPass);
  form.setSmallSignal(true);
  form.setFile("/tmp/x.kw2", "x");
  form.newFilter();
  // New switches dB on without clearing V/V, so both are set here, a state the two setters do not
  // allow. The scale goes back to dB.
  EXPECT_TRUE(form.options().amplitudeDb);
  EXPECT_TRUE(form.options().amplitudeVolts);
  EXPECT_TRUE(form.options().phaseDegrees);
  EXPECT_TRUE(form.amplitudeScaleDb());
  EXPECT_EQ(form.filterType(), LowPass);
  EXPECT_FALSE(form.smallSignal());
  EXPECT_FALSE(form.bandLayout());
  EXPECT_EQ(form.text(CornerLowEdit), "1.0");
  EXPECT_EQ(form.filePath(), "");
  EXPECT_EQ(form.fileTitle(), "");
}

TEST(FilterForm, MarkersSitOnTheTemplate) {
  FilterForm form;
  const PlotMarkers& m = form.markers();
  // Four decades span 6 to 92, so one is 21.5 wide. The axis ends at 100 KHz, which puts 1 KHz at
  // 6 + 2 * 21.5 = 49 and 2 KHz at 49 + 0.30103 * 21.5 = 55.472.
  EXPECT_DOUBLE_EQ(m.cornerLow, 49.0);
  EXPECT_NEAR(m.stopLow, 55.472, 1e-3);
  // The plot starts at 2 and a row of 10 dB is 8 high, so 0 dB lies at 10. A ripple of 3 dB lies
  // 2.4 below it, an attenuation of 30 dB 24 below it.
  EXPECT_DOUBLE_EQ(m.gain, 10.0);
  EXPECT_NEAR(m.ripple, 12.4, 1e-12);
  EXPECT_NEAR(m.attenuation, 34.0, 1e-12);
  // A stop high beyond the plot is clamped to its right edge.
  type(form, {{StopHighEdit, "1000"}});
  EXPECT_DOUBLE_EQ(form.markers().stopHigh, 92.0);
}

TEST(FilterForm, WhileMarkedTheSpanAndMarkersStay) {
  FilterForm form;
  // A stop of 50 KHz moves the end of the axis up to 1000 KHz.
  type(form, {{StopLowEdit, "50"}});
  EXPECT_EQ(form.axisTopDecade(), 3);
  PlotMarkers before = form.markers();
  // 0.5 is below the corner of 1.0, a conflict; axis and markers keep the values of the last valid
  // design.
  type(form, {{StopLowEdit, "0.5"}});
  EXPECT_FALSE(form.designValid());
  EXPECT_EQ(form.axisTopDecade(), 3);
  EXPECT_DOUBLE_EQ(form.markers().stopLow, before.stopLow);
}

TEST(FilterForm, MouseReadout) {
  FilterForm form;
  MouseOutcome at = form.mouseMove(49.1, 50.0, true, false);
  // 344 steps over 86 units make four samples per unit: (49.1 - 6) * 4 = 172.4, so index 172.
  EXPECT_EQ(form.sampleIndex(), 172);
  EXPECT_EQ(at.message,
            "Frequency =  1.001 Khz   Amplitude = -3.000 dB   0.708 V/V  Phase = -224.865 Deg"
            "  Group Delay =  0.801 mSec");
  // The low corner marker at 49 is within reach, so the pointer offers a sideways drag.
  EXPECT_EQ(at.pointer, PointerShape::SizeHorizontal);
  EXPECT_FALSE(at.changed);

  // No marker is near this point, but the readout still works.
  at = form.mouseMove(30.0, 50.0, true, false);
  EXPECT_EQ(at.pointer, PointerShape::Cross);
  EXPECT_NE(at.message, "");

  // The first sample shows nothing.
  at = form.mouseMove(6.1, 50.0, true, false);
  EXPECT_EQ(form.sampleIndex(), 0);
  EXPECT_EQ(at.pointer, PointerShape::Arrow);
  EXPECT_EQ(at.message, "");

  // Left of the plot, below it, with the third argument false, and with a position that is not a
  // number: none of them gives a readout.
  for (auto [x, y, host] : {std::tuple{5.9, 50.0, true}, std::tuple{30.0, 95.0, true},
                            std::tuple{30.0, 50.0, false}, std::tuple{std::nan(""), 50.0, true}}) {
    at = form.mouseMove(x, y, host, false);
    EXPECT_EQ(at.pointer, PointerShape::Arrow) << x << " " << y;
    EXPECT_EQ(at.message, "");
  }

  // The index never leaves the grid.
  form.mouseMove(92.0, 50.0, true, false);
  EXPECT_EQ(form.sampleIndex(), 344);

  // A marked form keeps the cross inside the plot but has no values to show.
  type(form, {{RippleEdit, "0"}});
  at = form.mouseMove(30.0, 50.0, true, false);
  EXPECT_EQ(at.pointer, PointerShape::Cross);
  EXPECT_EQ(at.message, "");
}

// One pointer position in plot units.
struct Drag {
  double x, y;
};

// Presses on the first point and moves through the others with the button down.
void drag(FilterForm& form, std::initializer_list<Drag> points) {
  for (Drag p : points) form.mouseMove(p.x, p.y, true, true);
  form.mouseMove(points.end()[-1].x, points.end()[-1].y, true, false);
}

TEST(FilterForm, DraggingMarkers) {
  {
    FilterForm form;
    // 55.1 is 6.1 right of 1 KHz: 10 to the power of 6.1 / 21.5 is about 1.92, shown as "1.9".
    drag(form, {{49, 50}, {55.1, 50}});
    EXPECT_EQ(form.text(CornerLowEdit), "1.9");
    EXPECT_EQ(form.dragState(), DragState::None);
  }
  {
    FilterForm form;
    drag(form, {{30, 10}});
    EXPECT_EQ(form.text(GainEdit), "0");
    // 8 units below the 0 dB line are one row, so the gain becomes -10.
    drag(form, {{30, 10}, {30, 18}});
    EXPECT_EQ(form.text(GainEdit), "-10");
  }
  {
    FilterForm form;
    // Ripple is measured down from the gain line at 10: 2 units of an 8 unit row are 2.5 dB.
    drag(form, {{30, 12.4}, {30, 12}});
    EXPECT_EQ(form.text(RippleEdit), "2.5");
    // On the gain line the ripple would be 0, which is out of range, so the drag stops at 0.011.
    drag(form, {{30, 12}, {30, 10}});
    EXPECT_EQ(form.text(RippleEdit), "0.011");
  }
  {
    FilterForm form;
    // (50 - 10) / 8 rows of 10 dB each are 50 dB.
    drag(form, {{30, 34}, {30, 50}});
    EXPECT_EQ(form.text(AttenuationEdit), "50");
  }
  {
    // Gain (10) and ripple (12.4) are both within reach; gain is tested first.
    FilterForm form;
    form.mouseMove(30, 11, true, true);
    EXPECT_EQ(form.dragState(), DragState::Gain);
    // The press alone already moves the marker to the pointer: (10 - 11) / 8 * 10 = -1.25.
    EXPECT_EQ(form.text(GainEdit), "-1.25");
  }
  {
    FilterForm form;
    // The axis now ends at 1000 KHz, so the corner of 1 KHz moves to 6 + 21.5 = 27.5 and the right
    // edge stands for 1000.
    type(form, {{StopLowEdit, "50"}});
    drag(form, {{27.5, 50}, {92, 50}});
    EXPECT_EQ(form.text(CornerLowEdit), "1e+03");
  }
}

TEST(FilterForm, DraggingInVoltsIgnoresTheGain) {
  FilterForm form;
  type(form, {{GainEdit, "6"}});
  form.setAmplitudeVolts(true);
  // 0.5 V/V sits at top + 6 rows; -20 log10 0.5 = 6.02 dB.
  double y = 2.0 + 6.0 * 8.0;
  // Presses on the attenuation marker wherever the gain has put it; the move that follows sets the
  // value.
  form.mouseMove(30, form.markers().attenuation, true, true);
  form.mouseMove(30, y, true, true);
  EXPECT_EQ(form.dragState(), DragState::Attenuation);
  EXPECT_EQ(form.text(AttenuationEdit), "6.02");
}

TEST(FilterForm, DragsThatChangeNothingRecomputeNothing) {
  FilterForm form;
  // This first drag turns "1.0" into "1", so that the later presses find the text they would
  // write.
  drag(form, {{49, 50}});
  ASSERT_EQ(form.text(CornerLowEdit), "1");
  int before = form.recomputeCount();
  form.mouseMove(49, 50, true, true);
  // 49.1 stands for about 1.01 KHz, which still gives "1", so the text stays and nothing is
  // recomputed.
  form.mouseMove(49.1, 50, true, true);
  form.mouseMove(30, 50, true, false);
  EXPECT_EQ(form.recomputeCount(), before);
}

TEST(FilterForm, HighPassDragsTheHighTexts) {
  FilterForm form;
  form.selectFilterType(HighPass);
  const PlotMarkers& m = form.markers();
  double corner = m.cornerHigh;
  PointerShape pointer = PointerShape::Cross;
  form.mouseMove(corner, 50, true, false);
  // With the button up dragMarker reports no change but still sets the pointer shape.
  EXPECT_TRUE(form.dragMarker(corner, 50, false, pointer) == false);
  EXPECT_EQ(pointer, PointerShape::SizeHorizontal);
  // The low markers are not offered for a high pass.
  pointer = PointerShape::Cross;
  form.dragMarker(m.cornerLow, 50, false, pointer);
  EXPECT_EQ(pointer, PointerShape::Cross);
  // The move must reach the high corner text and leave the low one alone.
  drag(form, {{corner, 50}, {corner + 5, 50}});
  EXPECT_NE(form.text(CornerHighEdit), "20.0");
  EXPECT_EQ(form.text(CornerLowEdit), "1.0");
}

TEST(FilterForm, WhileMarkedDraggingUsesTheLastMarkers) {
  FilterForm form;
  type(form, {{RippleEdit, "0"}});
  ASSERT_FALSE(form.designValid());
  // The markers are still those of the valid design, so this drag gives the same "1.9" as in
  // DraggingMarkers.
  drag(form, {{49, 50}, {55.1, 50}});
  EXPECT_EQ(form.text(CornerLowEdit), "1.9");
}

}  // namespace
}  // namespace sievra
