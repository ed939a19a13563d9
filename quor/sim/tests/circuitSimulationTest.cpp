// The simulation operations of an IPmodule instance: latches, source slots and resets, with
// indexes out of range changing nothing; and a run's state written back into the instances.

#include <gtest/gtest.h>

#include "quor/sim/engine/simText.h"
#include "quor/sim/testing/SimTestDesign.h"

namespace quor {
namespace {

TEST(CircuitSimulation, LatchesSlotsAndResets) {
  testing::SimTestDesign d;
  Circuit& source = d.add(testing::sampleModulePath(START_DIR, "G01"));
  Circuit& sum = d.add(testing::sampleModulePath(START_DIR, "G06"));
  source.simState().outputHistory = {1.5, 2.0, 3.0, 4.0};
  EXPECT_EQ(source.getVout(0), 1.5);
  EXPECT_EQ(source.getVout(3), 4.0);
  // The history holds four outputs, indexes 0 to 3; an index past either end reads as 0.
  EXPECT_EQ(source.getVout(4), 0.0);
  EXPECT_EQ(source.getVout(-1), 0.0);

  EXPECT_EQ(sum.inputContact(0), 0);
  EXPECT_EQ(sum.inputContact(1), 1);
  // G06 has two inputs, so a third has no contact and gives -1.
  EXPECT_EQ(sum.inputContact(2), -1);
  sum.setSourceCircuit(1, &source);
  sum.setSourceCircuit(5, &source);
  sum.setSourceCircuit(-1, &source);
  EXPECT_EQ(sum.getSourceCircuit(1), &source);
  EXPECT_EQ(sum.getSourceCircuit(0), nullptr);
  EXPECT_EQ(sum.getSourceCircuit(5), nullptr);
  sum.setLatchedInput(0, 0.25);
  sum.latchInput(0);  // no source module: kept
  // Latching takes entry 0 of the source's output history, here 1.5. Input 0 has no source module,
  // so its 0.25 must survive the same call.
  sum.latchInput(1);
  sum.latchInput(2);
  EXPECT_EQ(sum.getLatchedInput(0), 0.25);
  EXPECT_EQ(sum.getLatchedInput(1), 1.5);
  sum.setLatchedInput(2, 9.0);
  EXPECT_EQ(sum.getLatchedInput(2), 0.0);
  EXPECT_EQ(sum.isDirectInput(0), 1);
  EXPECT_EQ(sum.isDirectInput(2), 0);
  sum.setSourceCircuit(1, nullptr);
  EXPECT_EQ(sum.getSourceCircuit(1), nullptr);

  EXPECT_EQ(source.isEvaluated(), 0);
  source.setEvaluated();
  EXPECT_EQ(source.isEvaluated(), 1);
  source.clearEvaluated();
  EXPECT_EQ(source.isEvaluated(), 0);

  // A reference into the instance, so the checks below see what the resets did to it.
  SimState& s = source.simState();
  s.inputHistoryA = {1, 2, 3, 4};
  s.inputHistoryB = {1, 2, 3, 4};
  // Set to 0 first, so that the 1 expected after the reset must come from the reset.
  s.simPhase = 0;
  s.furtherOutputs[18] = {5, 6, 7};
  source.resetSimHistory();
  EXPECT_EQ(s.inputHistoryA, (std::array<double, 4>{}));
  EXPECT_EQ(s.inputHistoryB, (std::array<double, 4>{}));
  EXPECT_EQ(s.outputHistory, (std::array<double, 4>{}));
  EXPECT_EQ(s.simPhase, 1);
  // The history reset leaves the further outputs alone and clearSimState zeroes them, so a fully
  // fresh module needs both calls, as SimTestDesign::add makes them.
  EXPECT_EQ(s.furtherOutputs[18][2], 7.0);
  source.clearSimState();
  EXPECT_EQ(s.furtherOutputs[18][2], 0.0);
}

TEST(CircuitSimulation, RunStateWrittenBack) {
  testing::SimTestDesign d;
  d.add(testing::sampleModulePath(START_DIR, "F07"));
  const SimPlan plan = d.plan(0, 1);
  SimRunState state = SimRunState::start(plan);
  // Run states and circuits are matched by position: modules[0] is written back into
  // circuits()[0].
  SimModuleState& m = state.modules[0];
  // The fields get different values at different positions, so a value written back to the wrong
  // field or index shows up.
  m.evaluated = 0;
  m.simPhase = 0;
  m.outputHistory[2] = simValue(0.1234567);
  // The run state indexes the input history by input, the instance has one array for each: input 1
  // lands in inputHistoryB.
  m.inputHistory[1][3] = simValue(-2.0);
  m.latchedInput[1] = simValue(3.5);
  m.furtherOutputs[1][0] = simValue(7.25);
  writeSimState(state, d.circuits());
  const SimState& s = d.circuits()[0]->simState();
  EXPECT_EQ(s.evaluated, 0);
  EXPECT_EQ(s.simPhase, 0);
  EXPECT_EQ(s.outputHistory[2], 0.1234567);  // the value itself, not what a program saw
  EXPECT_EQ(s.inputHistoryB[3], -2.0);
  EXPECT_EQ(s.latchedInput[1], 3.5);
  EXPECT_EQ(s.furtherOutputs[1][0], 7.25);
}

}  // namespace
}  // namespace quor
