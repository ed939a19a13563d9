// The IPmodule instance: codes, clocks, parameter values, the copy, the design-file record, and
// the bit streams of its cells.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "circuitSupport.h"
#include "quor/model/fabric/coreCellBitstream.h"

namespace quor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two cells, parameters that name codes and clocks, two ports.
const std::string Coded = block(
    "MACROID: CODED\n"
    "POLYLINE: -10 -10 10 10\n"
    "PNAME: capa\nPDESCRIPTION: CA 0 0 code A\nPVALUE: 10\nPLIMITS: 0 to 255\n"
    "PNAME: capb\nPDESCRIPTION: CB 3 3 code B of no cell\nPVALUE: 20\nPLIMITS: 0 to 255\n"
    "PNAME: clock\nPDESCRIPTION: CLOCK 0 1 clock of the second cell\nPVALUE: 0\n"
    "PLIMITS: 0 to 3\n"
    "PNAME: freq\nPDESCRIPTION: Frequency (kHz) *\nPVALUE: 1.5 kHz\nPLIMITS: FcDIV100 to CALC\n"
    "PFUNCTION: 0 0 macro_RawCodes capa capb\n"
    "COMPUTEDPARAMETER: fmax\n"
    "CORECELLBITSTREAM: 0 0 2805 0000 0000 3200 0000 00A0 7800 0000 0000 0000 0000 0000 0000\n"
    "CORECELLBITSTREAM: 0 1 0000 0040 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000\n"
    "INPUT: 0 0 1 0\nOUTPUT: 0 1 1 0\n"
    "SIMSTEP: MINSTEP\n"
    "EQUATIONS:\nx();\nENDEQUATIONS:\nSIMEQUATIONS:\ny();\nENDSIMEQUATIONS:\n"
    "DATE: 2024-03-04\n");

// A bit-stream text of 13 words, "0000" but where given (words counted from 0).
std::string words(std::vector<std::pair<int, std::string>> set) {
  // Positions in the argument must be 0 to 12, as nothing checks them. The result has single
  // blanks and none at the end, 13 x 5 - 1 = 64 characters, which lets tests cut it after twelve
  // words with substr(0, 12 * 5 - 1).
  std::array<std::string, 13> all;
  all.fill("0000");
  for (const auto& [i, word] : set) all[i] = word;
  std::string text;
  for (const std::string& w : all) text += (text.empty() ? "" : " ") + w;
  return text;
}

class CircuitFixture : public CircuitTest {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests may use the circuit
  // without checking it. Tests that call read() again replace this instance.
  void SetUp() override { ASSERT_EQ(read(Coded).returned, ""); }
};

using CircuitInstance = CircuitFixture;

// Codes are held to 0..255 and cell clocks to 0..3. A code index past the fifth (4) is ignored
// when written and reads as 0.
TEST_F(CircuitInstance, CodesAndClocksStayInTheirRanges) {
  Circuit& c = *circuit;
  c.setCapValue(0, 0, 300);
  c.setCapValue(0, 4, -4);
  c.setCapValue(1, 2, 77);
  c.setCapValue(0, 5, 9);
  EXPECT_EQ(c.getCapValue(0, 0), 255);
  EXPECT_EQ(c.getCapValue(0, 4), 0);
  EXPECT_EQ(c.getCapValue(1, 2), 77);
  EXPECT_EQ(c.getCapValue(0, 5), 0);
  c.setCellClock(0, 7);
  c.setCellClock(1, -1);
  EXPECT_EQ(c.getCellClock(0), 3);
  EXPECT_EQ(c.getCellClock(1), 0);

  // The clock number is held to 0..3; every used cell then runs on it.
  c.setClockFrequency(5, 250.0f);
  EXPECT_EQ(c.getClockFrequency(3), 250.0f);
  // Setting one clock leaves the frequencies of the others alone; 1000 is the value they start
  // with.
  EXPECT_EQ(c.getClockFrequency(0), 1000.0f);
  EXPECT_EQ(c.getCellClock(0), 3);
  EXPECT_EQ(c.getCellClock(1), 3);
  // -2 is held to 0, so clock 0 gets the frequency and both cells move from clock 3 to clock 0.
  c.setClockFrequency(-2, 125.0f);
  EXPECT_EQ(c.getClockFrequency(0), 125.0f);
  EXPECT_EQ(c.getCellClock(1), 0);
  c.setClockFrequencies(1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_EQ(c.getClockFrequency(2), 3.0f);
}

// The start of a parameter's description says what its value drives: "CA 0 0" is code 0 of cell
// (0, 0), "CLOCK 0 1" the clock of cell (0, 1). The text is stored in every case tried here,
// whether or not it could be applied.
TEST_F(CircuitInstance, ParameterValuesThatNameCellsSetThem) {
  Circuit& c = *circuit;
  platform::testing::ScopedRecordingSink sink;
  c.setParamValue(0, "40");
  EXPECT_EQ(c.getCapValue(0, 0), 40);
  // Stored as given: the parameter dialog checks the limits.
  c.setParamValue(0, "300 units");
  EXPECT_EQ(c.getCapValue(0, 0), 300);
  EXPECT_EQ(c.getParamValue(0), "300 units");
  // A text without a leading number changes no code.
  c.setParamValue(0, "many");
  EXPECT_EQ(c.getCapValue(0, 0), 300);
  EXPECT_EQ(c.getParamValue(0), "many");

  // Clocks are held to their range even on this path: 7 becomes 3. Just the cell named in the
  // description changes; cell 0 keeps its clock.
  c.setParamValue(2, "7");
  EXPECT_EQ(c.getCellClock(1), 3);
  EXPECT_EQ(c.getCellClock(0), 0);
  c.setParamValue(2, "x");
  EXPECT_EQ(c.getCellClock(1), 3);
  EXPECT_THAT(sink.shown(), IsEmpty());

  // "CB 3 3" names a cell the module does not have, so the lookup fails with a box. The answer has
  // to be scripted before the call that shows it.
  sink.answer(platform::AnswerOk);
  c.setParamValue(1, "5");
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].caption, "info");
  EXPECT_EQ(sink.shown()[0].text, "getCellIndex failed");
  EXPECT_EQ(c.getParamValue(1), "5");

  EXPECT_EQ(c.findParam("clock"), 2);
  // Names are compared with case; -1 means not found.
  EXPECT_EQ(c.findParam("Clock"), -1);
}

// The source gets a value other than the default in nearly everything it holds, so a field that
// was copied can be told from one that was reset.
TEST_F(CircuitInstance, TheCopyKeepsTheModuleButNoResultsOrLinks) {
  Circuit& c = *circuit;
  c.layout(40.0f, 30.0f, 0.0768f, 0.0537f);
  c.setSerial(17);
  c.select();
  c.setFlagB();
  c.setParamValue(0, "33");
  c.setCellClock(1, 2);
  // Setting a frequency also moves the used cells to that clock, which overrides the 2 set just
  // before. That is why the copy is expected to have cell 1 on clock 1.
  c.setClockFrequency(1, 500.0f);
  c.setPortFlag(0);
  c.setPortMark(1);
  c.addLink(1);
  c.setOrigin(3, 4);
  // The simulation state is split: the latched input and the output history go into the copy,
  // while the phase and the input history start again from zero.
  c.simState().latchedInput = {0.5, -0.5};
  c.simState().outputHistory = {1.0, 2.0, 3.0, 4.0};
  c.simState().simPhase = 1;
  c.simState().inputHistoryA = {7.0, 7.0, 7.0, 7.0};

  // The sink is there to show that copying a well-formed module puts up no box.
  platform::testing::ScopedRecordingSink sink;
  const Circuit copy(c);
  EXPECT_EQ(copy.getX(), 40.0f);
  EXPECT_EQ(copy.getY(), 30.0f);
  EXPECT_EQ(copy.getSerial(), 17);
  EXPECT_EQ(copy.isSelected(), 1);
  EXPECT_EQ(copy.getFlagB(), 1);
  EXPECT_EQ(copy.getExtent(), c.getExtent());
  EXPECT_EQ(copy.getFactorX(), 0.0768f);
  EXPECT_EQ(copy.getUsedCellCount(), 2);
  EXPECT_EQ(copy.getCapValue(0, 0), 33);
  EXPECT_EQ(copy.getCellClock(1), 1);
  EXPECT_EQ(copy.getClockFrequency(1), 500.0f);
  EXPECT_EQ(copy.getLibraryName(), c.getLibraryName());
  EXPECT_EQ(copy.getModuleName(), "(T01) Test");
  EXPECT_EQ(copy.getVersion(), "1");
  EXPECT_EQ(copy.getDate(), "2024-03-04");
  EXPECT_EQ(copy.getModuleId(), "CODED");
  EXPECT_EQ(copy.getSymbolSegments().points(), c.getSymbolSegments().points());
  EXPECT_EQ(copy.getFootprint().points(), c.getFootprint().points());
  EXPECT_EQ(copy.getParamValue(0), "33");
  EXPECT_EQ(copy.getParamLimitB(3), "FcDIV100 to CALC");
  EXPECT_THAT(copy.getCalculationLines().strings(), ElementsAre("0 0 macro_RawCodes capa capb"));
  EXPECT_THAT(copy.getComputedParameters().strings(), ElementsAre("fmax"));
  EXPECT_EQ(copy.getBitstreamLine(1), c.getBitstreamLine(1));
  EXPECT_EQ(copy.getPortTexts().strings(), c.getPortTexts().strings());
  EXPECT_EQ(copy.getEvaluationMode(), 1);
  EXPECT_EQ(copy.getEquations(), "x();\n");
  EXPECT_EQ(copy.getSimEquations(), "y();\n");
  EXPECT_EQ(copy.simState().phaseDependence, c.simState().phaseDependence);
  EXPECT_EQ(copy.simState().directInput, c.simState().directInput);
  EXPECT_EQ(copy.simState().latchedInput, c.simState().latchedInput);
  EXPECT_EQ(copy.simState().outputHistory, c.simState().outputHistory);
  EXPECT_EQ(copy.getOutlineCount(), 1);
  EXPECT_THAT(copy.getOutlinePoints(0), ::testing::ElementsAreArray(c.getOutlinePoints(0)));
  EXPECT_EQ(copy.getInputCount(), 1);
  EXPECT_EQ(copy.getOutputCount(), 1);
  EXPECT_THAT(sink.shown(), IsEmpty());

  // A new element: no flags, marks or links on its ports, no simulation run, no origin.
  EXPECT_EQ(copy.getPortRecord(0).offsetX, 0);
  // Offsets are part of the module and are kept: "OUTPUT: 0 1" gives column 0, row 1. Flags, marks
  // and links belong to the placed element and are dropped.
  EXPECT_EQ(copy.getPortRecord(1).offsetY, 1);
  EXPECT_EQ(copy.getPortFlag(0), 0);
  EXPECT_EQ(copy.getPortMark(1), 0);
  EXPECT_EQ(copy.getLinkCount(1), 0);
  // -1 stands for no link; the whole array is checked, including slots without a port.
  for (int i = 0; i < PlacedObject::PortCount; ++i) EXPECT_EQ(copy.getPortRecord(i).linkIndex, -1);
  EXPECT_EQ(copy.getOriginX(), -1);
  EXPECT_EQ(copy.simState().simPhase, 0);
  EXPECT_EQ(copy.simState().inputHistoryA, (std::array<double, 4>{}));
  EXPECT_EQ(copy.getResultCount(), 0);
  EXPECT_EQ(copy.getADVersion(), 0.0f);
}

// Two names against one description, value and limits. Reading reports this through its return
// value but keeps the instance, and the copy warns with a box of its own and still carries the
// second name over.
TEST_F(CircuitInstance, ACopyOfDamagedParameterListsIsMadeAfterABox) {
  ASSERT_EQ(
      read(block("PNAME: a\nPNAME: b\nPDESCRIPTION: A\nPVALUE: 1\nPLIMITS: 0 to 1\n")).returned,
      "Problem with PNAME, PDESCRIPTION, PVALUE and/or PLIMITS.\n"
      "These items must occur together and in the order given above.\n"
      "At least one of these items is missing from the\n(T01) Test IPmodule.\n");
  platform::testing::ScopedRecordingSink sink({platform::AnswerOk});
  const Circuit copy(*circuit);
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].caption, "info");
  EXPECT_EQ(sink.shown()[0].text, "IPmodule Library error:  Parameter data missing!!");
  EXPECT_TRUE(sink.shown()[0].foreground);
  EXPECT_EQ(copy.getParamName(1), "b");
}

// Reads a record with a line reader, as the design-file reader hands it over.
bool readRecord(Circuit& c, const std::string& text) {
  // The stream reads straight from the string's memory, so text has to outlive the reader. Mode
  // "r" means nothing is written through the cast pointer.
  std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  platform::LineReader reader(file, 255);
  const bool complete = c.readInstance(reader);
  // Closed after the last use of the reader, which works on this FILE.
  std::fclose(file);
  return complete;
}

// A record holds library and module name, version, position, one line per cell with five codes and
// the clock, the four frequencies, and one line per parameter.
TEST_F(CircuitInstance, TheDesignRecordRoundTrips) {
  Circuit& c = *circuit;
  c.setNames("Corvane A", "(T01) Test");
  c.setPosition(12.5f, 40.25f, 0.0f);
  c.setParamValue(0, "44");
  c.setCapValue(1, 4, 201);
  // This also puts both cells on clock 2, the last number of the two cell lines below. The 44 of
  // the first cell comes from parameter 0, whose description names that code.
  c.setClockFrequency(2, 62.5f);
  std::string record;
  c.writeInstance(record);
  EXPECT_EQ(record,
            "Corvane A\n(T01) Test\nmacroversion 1\n12.500000 40.250000\n"
            "44 20 30 40 50 2\n0 0 0 0 201 2\n"
            "1000.000000 1000.000000 62.500000 1000.000000\n"
            "44\n20\n0\n1.5 kHz\n");

  // The designer reads the first four lines itself.
  const std::string body = record.substr(record.find("44 20"));
  Circuit again(scene.canvas);
  {
    platform::testing::ScopedRecordingSink sink;
    // The record carries no counts, so the module has to be read first: its two cells and four
    // parameters decide how many lines belong to the record.
    again.readIPmodule(dir.file("T01.amm"), "Corvane A", "(T01) Test", "");
  }
  EXPECT_TRUE(readRecord(again, body));
  EXPECT_EQ(again.getCapValue(0, 0), 44);
  EXPECT_EQ(again.getCapValue(1, 4), 201);
  EXPECT_EQ(again.getCellClock(0), 2);
  EXPECT_EQ(again.getClockFrequency(2), 62.5f);
  EXPECT_EQ(again.getParamValue(0), "44");
  // A parameter line gives back its first word, so the unit of "1.5 kHz" is lost on the way.
  EXPECT_EQ(again.getParamValue(3), "1.5");

  // Codes and clocks come back within their ranges; a short record keeps what it gave.
  EXPECT_FALSE(readRecord(again, "300 0 0 0 0 7\n-5 1 2 3 4 1\n"));
  EXPECT_EQ(again.getCapValue(0, 0), 255);
  EXPECT_EQ(again.getCellClock(0), 3);
  EXPECT_EQ(again.getCapValue(1, 0), 0);
  EXPECT_EQ(again.getCellClock(1), 1);
  EXPECT_EQ(again.getClockFrequency(2), 62.5f);

  // A line too long for one read is still one line.
  const std::string longValue = "7" + std::string(300, ' ') + "tail";
  EXPECT_TRUE(readRecord(again, "1 1 1 1 1 1\n2 2 2 2 2 2\n1 2 3 4\n" + longValue + "\n5\n6\n7\n"));
  EXPECT_EQ(again.getParamValue(0), "7");
  EXPECT_EQ(again.getParamValue(1), "5");
  EXPECT_EQ(again.getParamValue(3), "7");
}

TEST_F(CircuitInstance, TheRecordIgnoresTheLocale) {
  // Copied into a string because a later setlocale call may overwrite the text it returned.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing; scripts/install-deps generates it";
  circuit->setPosition(1.5f, 2.25f, 0.0f);
  std::string record;
  circuit->writeInstance(record);
  const bool complete =
      readRecord(*circuit, "0 0 0 0 0 0\n0 0 0 0 0 0\n2.5 3.5 4.5 5.5\n1\n2\n3\n4\n");
  // Restored before the checks, so a failing one cannot leave the German locale to other tests.
  // Under it, a locale-dependent writer would have produced "1,500000".
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_THAT(record, ::testing::HasSubstr("\n1.500000 2.250000\n"));
  EXPECT_TRUE(complete);
  EXPECT_EQ(circuit->getClockFrequency(3), 5.5f);
}

using Bitstream = CircuitFixture;

// In the sample, word 5 is 00A0, which sets switches 13 and 15. CA starts at switch 12, so these
// are its bits 1 and 3: 2 + 8 = 10.
TEST_F(Bitstream, CodesComeFromTheirSwitches) {
  // The sample words: CA 10, CB 20, CC 30, CD 40, CI 50.
  EXPECT_THAT((std::array{circuit->getCapValue(0, 0), circuit->getCapValue(0, 1),
                          circuit->getCapValue(0, 2), circuit->getCapValue(0, 3),
                          circuit->getCapValue(0, 4)}),
              ElementsAre(10, 20, 30, 40, 50));

  // Switches 12 and 19 of coreRam1 are bits 0 and 7 of CA.
  const std::string text = block("CORECELLBITSTREAM: 0 0 " + words({{5, "0810"}}) + "\n");
  ASSERT_EQ(read(text).returned, "");
  EXPECT_EQ(circuit->getCapValue(0, 0), 129);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(circuit->getCapValue(0, k), 0);
}

// A stream that fails to decode is not a reading error: the returned text stays empty, two boxes
// appear (the decoder's, then that of loadRamArrays), and the codes of the fresh instance remain
// 0.
TEST_F(Bitstream, AStreamThatDoesNotDecodeLeavesTheCodes) {
  const std::string twelve = words({{0, "FFFF"}}).substr(0, 12 * 5 - 1);
  Loaded missing = read(block("CORECELLBITSTREAM: 0 0 " + twelve + "\n"));
  EXPECT_EQ(missing.returned, "");
  EXPECT_THAT(missing.boxTexts(), ElementsAre("Missing corecellbitstream fields:  " + twelve,
                                              "loadRamArrays failed..."));
  EXPECT_EQ(missing.boxes[1].caption, "info");
  EXPECT_EQ(missing.boxes[1].owner, scene.canvas.getWindowHandle());
  EXPECT_EQ(circuit->getCapValue(0, 0), 0);

  // G is not a hexadecimal digit; the box quotes the whole word.
  Loaded bad = read(block("CORECELLBITSTREAM: 0 0 " + words({{3, "12G4"}}) + "\n"));
  EXPECT_THAT(bad.boxTexts(), ElementsAre("Error in IPmodule Lib corecellbitstream data:  12G4",
                                          "loadRamArrays failed..."));
}

TEST_F(Bitstream, OnlyTheFirst255CharactersAndTheLow16BitsCount) {
  std::array<std::int32_t, 104> one{};
  std::array<std::int32_t, 104> two{};
  // Thirteen words of 16 bits fill the two arrays of 104 switches exactly (208). The first array
  // runs from the top of word 0 to the middle of word 6, the second from there to the end of word
  // 12.
  ASSERT_EQ(parseCoreCellBitstream(words({{0, "12345"}}), one, two), 1);
  // 0x2345, most significant bit first from switch 103 down.
  std::array<std::int32_t, 16> first{};
  for (int i = 0; i < 16; ++i) first[i] = one[103 - i];
  EXPECT_THAT(first, ElementsAre(0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1));

  // Twelve words, then the thirteenth at characters 252-255 (counted from 1) of 300, or one later.
  const std::string twelve = words({}).substr(0, 12 * 5 - 1);
  // Pads with blanks so that the last word begins at character `start`, counted from 1, in a text
  // of 300 characters.
  auto at = [&](std::size_t start) {
    std::string text = twelve + std::string(start - 1 - twelve.size(), ' ') + "0001";
    return text + std::string(300 - text.size(), ' ');
  };
  // Checks the helper itself, so that the two results below really concern the boundary.
  ASSERT_EQ(at(252).substr(251, 4), "0001");
  EXPECT_EQ(parseCoreCellBitstream(at(252), one, two), 1);
  // The lowest bit of the last word is switch 0 of the second array.
  EXPECT_EQ(two[0], 1);
  platform::testing::ScopedRecordingSink sink({platform::AnswerOk});
  // One character further, the cut at 255 leaves "000" of the word, and three digits are refused
  // rather than read as a number.
  EXPECT_EQ(parseCoreCellBitstream(at(253), one, two), 0);
  EXPECT_THAT(sink.shown()[0].text, ::testing::EndsWith("data:  000"));
}

TEST_F(Bitstream, WhatThePortCellUses) {
  // The bits follow from the word layout: word 1 covers coreRam1 switches 87 to 72, so 0040 (bit
  // 6) is switch 78; word 7 covers coreRam2 switches 95 to 80, so 0400 (bit 10) is switch 90. When
  // both arrays have a switch set, as in the last case, the result is 1.
  const struct {
    const char* name;
    std::string bits;
    int usage;
  } cases[] = {
      {"nothing", words({{6, "FFFF"}}), 0},
      {"coreRam1 switch 78", words({{1, "0040"}}), 1},
      {"coreRam2 switch 90", words({{7, "0400"}}), 2},
      {"coreRam2 switch 74, no port switch", words({{8, "0400"}}), 0},
      {"coreRam1 switch 78 and coreRam2 switch 7", words({{1, "0040"}, {12, "0080"}}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(
        read(block("CORECELLBITSTREAM: 0 0 " + c.bits + "\nINPUT: 0 0 1 0\nOUTPUT: 0 0 1 0\n"))
            .returned,
        "");
    platform::testing::ScopedRecordingSink sink;
    // The argument is a port number. Both ports sit on cell (0, 0), so they must give the same
    // usage.
    EXPECT_EQ(circuit->loadRamArrays(0), c.usage);
    EXPECT_EQ(circuit->loadRamArrays(1), c.usage);
  }

  // A port on a cell without a bit stream: the decoder's box, then ours, and 0.
  ASSERT_EQ(read(block("INPUT: 0 0 1 0\nOUTPUT: 1 0 1 0\n")).returned, "");
  // Two answers, because the decoder and loadRamArrays each show a box.
  platform::testing::ScopedRecordingSink sink({platform::AnswerOk, platform::AnswerOk});
  EXPECT_EQ(circuit->loadRamArrays(1), 0);
  EXPECT_EQ(sink.shown()[1].text, "loadRamArrays failed...");
  // Asking for a stream the module does not have gives an empty text, for a negative index as
  // well.
  EXPECT_EQ(circuit->getBitstreamLine(-1), "");
  EXPECT_EQ(circuit->getBitstreamLine(1), "");
}

}  // namespace
}  // namespace quor
