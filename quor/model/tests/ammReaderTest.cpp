// Reading IPmodule files: returned texts, boxes, keywords and their values, blocks, long lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <clocale>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "circuitSupport.h"
#include "platform/numbers.h"
#include "quor/model/circuit/ipmoduleLibrary.h"
#include "quor/model/circuit/programVersion.h"

namespace quor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The smallest complete parameter: the four lines in the order the reader asks for. A block that
// holds them once must give a parameter count of 1.
const std::string Parameter = "PNAME: a\nPDESCRIPTION: A\nPVALUE: 1\nPLIMITS: 0 to 2\n";
// The full text returned when the parameter lists do not agree. It ends in the entry's name, so it
// fits only readings made with the entry "(T01) Test".
const std::string ParameterText =
    "Problem with PNAME, PDESCRIPTION, PVALUE and/or PLIMITS.\n"
    "These items must occur together and in the order given above.\n"
    "At least one of these items is missing from the\n(T01) Test IPmodule.\n";
// Ends in CR LF like the version mismatch text, because the two can be returned one after the
// other.
const std::string Upgrade = "A new version of Halvex is required to read this IPmodule.\r\n";

// The coordinates are passed as text so that cases can give octal, hexadecimal, damaged or missing
// numbers. The words behind them are what getBitstreamLine() must return.
std::string cellLine(const std::string& coordinates) {
  return "CORECELLBITSTREAM: " + coordinates +
         " 0005 0000 0000 FF00 0000 0143 FC00 0000 0000 0000 0000 0000 0000\n";
}

// Everything the reader sets, as text, so that two readings can be compared whole.
std::string describe(const Circuit& c) {
  // Strings stand in brackets so that an empty value or a stray blank shows in a failed
  // comparison. A setting that is not printed here can differ between two readings without a test
  // noticing, so new reader state needs its own line.
  std::string out = platform::formatNumber(
      "kind %d version [%s] adversion %.3f date [%s] id [%s]\n", c.getBlockKind(),
      c.getVersion().c_str(), c.getADVersion(), c.getDate().c_str(), c.getModuleId().c_str());
  for (int k = 0; k < c.getParamCount(); ++k) {
    out += "param [" + c.getParamName(k) + "] [" + c.getParamDescription(k) + "] [" +
           c.getParamValue(k) + "] [" + c.getParamLimitA(k) + "] [" + c.getParamLimitB(k) + "]\n";
  }
  for (const auto& line : c.getCalculationLines().strings()) out += "calc [" + line + "]\n";
  for (int i = 0; i < c.getUsedCellCount(); ++i) {
    out += platform::formatNumber(
        "cell %d %d codes %d %d %d %d %d clock %d [%s]\n", c.getUsedCellX(i), c.getUsedCellY(i),
        c.getCapValue(i, 0), c.getCapValue(i, 1), c.getCapValue(i, 2), c.getCapValue(i, 3),
        c.getCapValue(i, 4), c.getCellClock(i), c.getBitstreamLine(i).c_str());
  }
  for (int p = 0; p < c.getPortCount(); ++p) {
    const PortRecord& r = c.getPortRecord(p);
    out += platform::formatNumber("port %d %d %d %d %d %d %d %d %d\n", r.offsetX, r.offsetY,
                                  r.number, r.direction, r.inputArg3, r.inputArg4, r.outputArg3,
                                  r.outputArg4, r.linkIndex);
  }
  for (const ShapePoint& p : c.getSymbolSegments().points()) {
    out += platform::formatNumber("symbol %d %d\n", p.x, p.y);
  }
  out += platform::formatNumber("footprint %d simstep %d clock %.1f\n", c.getFootprint().getSize(),
                                c.getEvaluationMode(), c.getClockFrequency(0));
  out += "equations [" + c.getEquations() + "] sim [" + c.getSimEquations() + "]\n";
  return out;
}

// A module that uses most keywords.
const std::string Rich =
    "// a comment line\n"
    "ADVERSION: 1.0\n"
    "MACRO: Rich  Module\n"
    "VERSION: 3b\n"
    "DATE: 2024-02-03 extra words\n"
    "MACROID: RICH\n"
    "POLYLINE: -12 -12 12 0 -12 12\n"
    "PNAME: gain\n"
    "PDESCRIPTION: Gain\n"
    "PVALUE: 1.5\n"
    "PLIMITS: 0.004 to 20\n"
    "PFUNCTION: 0 0 macro_G1 gain\n" +
    cellLine("0 0") + cellLine("0 1") +
    "COMPUTEDPARAMETER: computed\n"
    "INPUT: 0 0 1 0\n"
    "OUTPUT: 0 1 1 1\n"
    "SIMSTEP: MINSTEP\n"
    "EQUATIONS:\n"
    "double x = 1.5;\n"
    "ENDEQUATIONS:\n"
    "SIMEQUATIONS:\n"
    "printf(\"%f\", VinA_0);\n"
    "ENDSIMEQUATIONS:\n"
    "ENDMACRO:\n";

// Expects text with bare line feeds: "a\n" becomes "a\r\n", but text that already has CR LF would
// get a second CR.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

using AmmReader = CircuitTest;

// Each row gives a file text, the wanted version and the text the reader must return, which is
// empty on success. An empty wanted version asks for none in particular, yet the block must still
// hold a VERSION: line.
TEST_F(AmmReader, ReturnedTexts) {
  const struct {
    const char* name;
    std::string text;
    std::string want;
    std::string returned;
  } cases[] = {
      {"accepted", block(Parameter), "", ""},
      {"the wanted version", block(Parameter), "1", ""},
      {"no VERSION: line", "MACRO: Test\n" + Parameter + "ENDMACRO:\n", "", "Version mismatch\r\n"},
      {"VERSION: outside the block", "VERSION: 1\nMACRO: Test\nENDMACRO:\n", "1",
       "Version mismatch\r\n"},
      {"no block at all", "VERSION: 1\n" + Parameter, "", "Version mismatch\r\n"},
      {"a parameter without its name",
       block("PDESCRIPTION: A\nPVALUE: 1\nPLIMITS: 0 to 2\n" + Parameter), "", ParameterText},
      {"a parameter without its limits",
       block(Parameter + "PNAME: b\nPDESCRIPTION: B\nPVALUE: 1\n"), "", ParameterText},
      {"upgrade after the VERSION: line", block("ADVERSION: 1.3\n" + Parameter), "", Upgrade},
      {"upgrade before the block", "ADVERSION: 1.3\n" + block(Parameter), "",
       "Version mismatch\r\n" + Upgrade},
  };
  // In the last two rows ADVERSION: 1.3 is above the program's 1.2 and ends the reading. Before
  // the block this happens before any VERSION: line was met, so the mismatch text comes first and
  // the upgrade text follows it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.text, "(T01) Test", c.want).returned, c.returned);
  }
}

// A file that cannot be found is reported in the returned text alone, without a box. The first two
// readings differ only in the library name, which decides whether the paragraph about downloading
// is added.
TEST_F(AmmReader, AMissingFileIsNamedAndOnlyTheObsoleteLibraryNoticed) {
  const std::string missing = dir.file("G99.amm");
  const std::string located = "Cannot locate " + missing + " IPmodule file\r\n";
  Loaded plain = readPath(missing, "(G99) X", "", {}, "Corvane A");
  EXPECT_EQ(plain.returned, located);
  EXPECT_THAT(plain.boxes, IsEmpty());
  // The name comes from the entry, so it is set even though no file was read.
  EXPECT_EQ(circuit->getModuleName(), "(G99) X");

  EXPECT_EQ(readPath(missing, "(G99) X", "", {}, "RT73 Release 1").returned,
            located +
                "The obsolete \"RT73 Release 1\" library was not found. You will need this "
                "library if you wish to load this .ckt file. \r\nA copy of the missing library "
                "may be downloaded and installed from the distribution site of this program.\r\n");

  // A folder of the file's name is no IPmodule file.
  std::filesystem::create_directories(missing);
  // The path exists now, so this fails if the reader tests for mere existence and not for a file.
  EXPECT_EQ(readPath(missing, "(G99) X").returned, located);
}

TEST_F(AmmReader, TheLibraryIsFoundFromTheStartDirectory) {
  EXPECT_EQ(ipmoduleFileBase("(G01) Inverting Gain"), "G01");
  // The base runs from the opening bracket to the first closing one, so the inner bracket stays
  // and the second ")" is left out. Without a closing bracket it runs to the end of the text.
  EXPECT_EQ(ipmoduleFileBase("(A(B)) x"), "A(B");
  EXPECT_EQ(ipmoduleFileBase("(open"), "open");
  EXPECT_EQ(ipmoduleFileBase(""), "");
  // The double space inside the name is kept, and an entry without brackets has no name part.
  EXPECT_EQ(ipmoduleEntryName("(G01) Inverting  Gain"), "Inverting  Gain");
  EXPECT_EQ(ipmoduleEntryName("G01"), "");

  // Without a LibraryPath the libraries lie beside the start directory.
  const std::string start = dir.file("run/Quor");
  std::filesystem::create_directories(start);
  // The root is joined as text and not resolved, so "/../" stays in the expected path.
  EXPECT_EQ(ipmoduleLibraryRoot(start), start + "/../libraries");
  writeFile(dir.file("run/libraries/Lib One/M01.amm"), block(Parameter));
  EXPECT_EQ(ipmoduleFilePath(start, "Lib One", "(M01) Test"),
            start + "/../libraries/Lib One/M01.amm");

  // A configured root, with or without its trailing '/'; names in another case are found.
  writeFile(dir.file("elsewhere/CORVANE A/g01.AMM"), block(Parameter));
  // The root comes back exactly as configured, but the file path made from it has a single '/' in
  // both cases.
  for (const std::string& root : {dir.file("elsewhere"), dir.file("elsewhere/")}) {
    SCOPED_TRACE(root);
    writeFile(start + "/quordata/quor.ini", "[Libraries]\nLibraryPath=" + root + "\n");
    EXPECT_EQ(ipmoduleLibraryRoot(start), root);
    EXPECT_EQ(ipmoduleFilePath(start, "Corvane A", "(G01) Test"),
              dir.file("elsewhere/CORVANE A/g01.AMM"));
    platform::testing::ScopedRecordingSink sink;
    // A new circuit loads by start directory, library and entry, so that finding the file and
    // reading it are tested together.
    Circuit c(scene.canvas);
    EXPECT_EQ(c.loadIPmodule(start, "Corvane A", "(G01) Test", ""), "");
    EXPECT_EQ(c.getParamCount(), 1);
  }
  // Nothing to find: the exact path, for the cannot-locate text.
  EXPECT_EQ(ipmoduleFilePath(start, "Corvane A", "(G02) Test"),
            dir.file("elsewhere/Corvane A/G02.amm"));
}

TEST_F(AmmReader, ADVERSIONIsComparedWithTheProgramVersion) {
  // Compared with the float 1.2f, to which the double 1.2 is not equal. This value is the limit
  // for the rows below: 1.2 and 1.0 load, while 1.21 and 1.3 ask for an upgrade.
  EXPECT_EQ(readProgramVersion(QuorVersionText, platform::MessageOwner::none()), 1.2f);

  const struct {
    const char* value;
    float number;
    // Written as the box prints it, with two decimals and a leading space, so 1.3 becomes " 1.30".
    const char* shown;  // the version in the upgrade box, or none
  } cases[] = {{"1.2", 1.2f, nullptr},
               {"1.0", 1.0f, nullptr},
               {"1.21", 1.21f, " 1.21"},
               {"1.3", 1.3f, " 1.30"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Loaded loaded = read(block("ADVERSION: " + std::string(c.value) + "\n" + Parameter));
    EXPECT_EQ(circuit->getADVersion(), c.number);
    if (c.shown == nullptr) {
      EXPECT_EQ(loaded.returned, "");
      EXPECT_THAT(loaded.boxes, IsEmpty());
      continue;
    }
    EXPECT_EQ(loaded.returned, Upgrade);
    ASSERT_EQ(loaded.boxes.size(), 1u);
    EXPECT_EQ(loaded.boxes[0].caption, "Software Upgrade Required");
    EXPECT_EQ(loaded.boxes[0].owner, scene.canvas.getWindowHandle());
    EXPECT_EQ(loaded.boxes[0].text,
              "An IPmodule you are trying to load:\n\n (T01) Test,\n\n requires version  " +
                  std::string(c.shown) +
                  "  of Halvex or higher.  Please download a new\n version of Halvex in order to "
                  "use newer version IPmodules.\n");
    // Reading stopped at the ADVERSION: line.
    EXPECT_EQ(circuit->getParamCount(), 0);
  }

  // An unreadable number raises a box but does not end the reading. The version then counts as 0,
  // which is below the program's, so nothing is returned.
  Loaded unreadable = read(block("ADVERSION: abc\n" + Parameter));
  EXPECT_EQ(unreadable.returned, "");
  ASSERT_EQ(unreadable.boxes.size(), 1u);
  EXPECT_EQ(unreadable.boxes[0].caption, "IPmodule error");
  EXPECT_EQ(unreadable.boxes[0].text, "Cannot read ADVERSION Number from IPmodule");
  EXPECT_EQ(circuit->getADVersion(), 0.0f);
}

TEST_F(AmmReader, AnUnreadableProgramVersionCountsAsZero) {
  for (const char* text : {"Version", "", "Version x.y"}) {
    SCOPED_TRACE(text);
    // Made anew for each text with one scripted OK, so that shown() holds only the box of this
    // reading.
    platform::testing::ScopedRecordingSink sink({platform::AnswerOk});
    EXPECT_EQ(readProgramVersion(text, platform::MessageOwner::mainWindow()), 0.0f);
    ASSERT_EQ(sink.shown().size(), 1u);
    EXPECT_EQ(sink.shown()[0].caption, "Halvex error");
    EXPECT_EQ(sink.shown()[0].text, "Cannot read Version Number from 'About' Dialog.");
  }
}

TEST_F(AmmReader, AnotherVersionLoadsOnlyWhenTheUserAgrees) {
  const std::string text = "MACRO: Test   Module\nVERSION: 2 and more\nMACROID: LATE\nENDMACRO:\n";
  const std::string entry = "(T01) Test Module";
  // The version ends at the first blank, so "2 and more" is version 2. The circuit wants 1, and
  // the scripted answer decides: Yes reads on as far as the MACROID: line, No ends the reading
  // before it.
  Loaded yes = read(text, entry, "1", {platform::AnswerYes});
  EXPECT_EQ(yes.returned, "");
  ASSERT_EQ(yes.boxes.size(), 1u);
  EXPECT_EQ(yes.boxes[0].caption, "Version mismatch");
  EXPECT_EQ(yes.boxes[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_TRUE(yes.boxes[0].foreground);
  EXPECT_EQ(yes.boxes[0].text,
            "The circuit you are trying to load wants version 1 of IPmodule\n'Test Module'\n\n"
            "Cannot find version 1 but we found version 2 of this IPmodule.\n\n"
            "Would you like to load version 2 of this IPmodule?");
  EXPECT_EQ(circuit->getVersion(), "2");
  EXPECT_EQ(circuit->getModuleId(), "LATE");

  Loaded no = read(text, entry, "1", {platform::AnswerNo});
  EXPECT_EQ(no.returned, "Version mismatch\r\n");
  EXPECT_EQ(circuit->getModuleId(), "") << "reading stops at the answer No";

  // No question is asked when the version found is the wanted one, or when none is wanted.
  EXPECT_THAT(read(text, entry, "2").boxes, IsEmpty());
  EXPECT_THAT(read(text, entry, "").boxes, IsEmpty());

  // The field holds 19 characters; the comparison is made with what it holds.
  Loaded cut = read("MACRO: Test\nVERSION: 12345678901234567890\nENDMACRO:\n", "(T01) Test",
                    "1234567890123456789");
  // The file's twenty digits lose the final 0 and then equal the nineteen wanted. Comparing the
  // uncut text would have raised the mismatch box.
  EXPECT_THAT(cut.boxes, IsEmpty());
  EXPECT_EQ(circuit->getVersion(), "1234567890123456789");
}

// Words follow C notation: 0x10 is 16 and 020 is octal for 16, while 08 is refused because 8 is no
// octal digit.
TEST_F(AmmReader, PolylineWordsAreWholeNumbersInPairs) {
  Loaded loaded =
      read(block("POLYLINE: 0 0 10 0 10 10\n"
                 "POLYLINE: 0x10 0 -3 020\n"
                 "POLYLINE: 1 1 2 2 08 3 4 4\n"
                 "POLYLINE: 5 5 7\n"
                 "POLYLINE: 6 6 7 7x\n"));
  // Damaged symbol lines raise boxes but do not refuse the module.
  EXPECT_EQ(loaded.returned, "");
  // One box a kind of damaged line, counting the further lines like the first.
  EXPECT_THAT(loaded.boxTexts(),
              ElementsAre("POLYLINE: conversion error:  08\n\u2026and 1 more line like it",
                          "POLYLINE:  Y value missing:  (null)"));
  EXPECT_EQ(loaded.boxes[0].caption, "Problem");
  EXPECT_TRUE(loaded.boxes[0].foreground);
  // Points are stored as the two ends of each segment, so the middle point of the first line
  // appears twice. A damaged word ends its line but keeps the segments before it: "1 1 2 2 08 3 4
  // 4" leaves (1, 1) to (2, 2). The last two lines have one whole point each before the damage and
  // so give no segment.
  EXPECT_THAT(
      circuit->getSymbolSegments().points(),
      ElementsAre(ShapePoint{0, 0}, ShapePoint{10, 0}, ShapePoint{10, 0}, ShapePoint{10, 10},
                  ShapePoint{16, 0}, ShapePoint{-3, 16}, ShapePoint{1, 1}, ShapePoint{2, 2}));
}

TEST_F(AmmReader, CellsPortsAndSections) {
  std::string cells;
  // Five cells to a row, all different; i = 20 gives "0 4", the twenty-first cell and one more
  // than the circuit takes.
  for (int i = 0; i < 21; ++i)
    cells += cellLine(std::to_string(i % 5) + " " + std::to_string(i / 5));
  Loaded many = read(block(cells));
  // The surplus cell is dropped with a box, yet the module is accepted with the first twenty.
  EXPECT_EQ(many.returned, "");
  EXPECT_THAT(many.boxTexts(), ElementsAre("Too many cells called for by IPmodule: 4"));
  EXPECT_EQ(circuit->getUsedCellCount(), 20);
  EXPECT_EQ(circuit->getBitstreamLine(19),
            "0005 0000 0000 FF00 0000 0143 FC00 0000 0000 0000 0000 0000 0000");
  EXPECT_EQ(circuit->getCapValue(19, 0), 20);

  // Without cells a module has its origin cell, without a bit stream.
  read(block(Parameter));
  EXPECT_EQ(circuit->getUsedCellCount(), 1);
  EXPECT_EQ(circuit->findUsedCell(0, 0), 0);
  EXPECT_EQ(circuit->getBitstreamLine(0), "");

  // Five ports at most; missing numbers are 0.
  Loaded ports =
      read(block("INPUT: 1 2 1 0\nINPUT: 3\nINPUT: 0 1 0 1\nOUTPUT: 4 5 1 1\nOUTPUT: 0 0 0 0\n"
                 "OUTPUT: 9 9 9 9\n"));
  // The sixth port, "9 9 9 9", is dropped without a box or a returned text. Inputs and outputs
  // share the limit of five.
  EXPECT_EQ(ports.returned, "");
  EXPECT_THAT(ports.boxes, IsEmpty());
  EXPECT_EQ(circuit->getInputCount(), 3);
  EXPECT_EQ(circuit->getOutputCount(), 2);
  EXPECT_THAT(circuit->getPortTexts().strings(),
              ElementsAre("1 2 1 0", "3", "0 1 0 1", "4 5 1 1", "0 0 0 0"));
  // The second input line holds only "3", which is the x offset; the y offset and both phases read
  // as 0. Its number is 2 because inputs are counted from 1. Whole records are compared, so fields
  // not set here must keep their defaults.
  PortRecord input;
  input.offsetX = 3;
  input.number = 2;
  input.inputFlag = 1;
  input.direction = 1;
  input.linkIndex = -1;
  EXPECT_EQ(circuit->getPortRecord(1), input);
  // Record 3 is the first output: the three inputs take places 0 to 2, and outputs are numbered
  // from 1 again.
  PortRecord output;
  output.offsetX = 4;
  output.offsetY = 5;
  output.number = 1;
  output.outputArg3 = 1;
  output.outputArg4 = 1;
  output.linkIndex = -1;
  EXPECT_EQ(circuit->getPortRecord(3), output);

  const struct {
    const char* line;
    int mode;
  } steps[] = {{"SIMSTEP: MINSTEP\n", 1},
               {"SIMSTEP: minstep\n", 0},
               {"SIMSTEP: FROMCLOCK\n", 0},
               {"SIMSTEP: MINSTEP now\n", 0},
               {"", 0}};
  // MINSTEP counts only in capitals and with nothing behind it; any other text in these rows, or
  // no line at all, gives mode 0.
  for (const auto& s : steps) {
    read(block(s.line));
    EXPECT_EQ(circuit->getEvaluationMode(), s.mode) << s.line;
  }

  // Sections accumulate their lines whole; one without its end takes the rest of the file.
  const std::string longLine = "int y = 0; //" + std::string(300, 'y');
  Loaded sections = read("MACRO: Test\nVERSION: 1\nEQUATIONS: ignored\nint a = 1;\n" + longLine +
                         "\n  ENDEQUATIONS:\nSIMEQUATIONS:\nsim();\nENDSIMEQUATIONS:\nEQUATIONS:\n"
                         "ENDMACRO:\nVERSION: 2\n");
  EXPECT_EQ(sections.returned, "");
  EXPECT_THAT(sections.boxes, IsEmpty());
  // The second EQUATIONS: section is appended to the first and has no end, so ENDMACRO: and
  // VERSION: 2 become equation text and the version stays 1. The word behind the first EQUATIONS:
  // is not kept, and the indented ENDEQUATIONS: still closes its section.
  EXPECT_EQ(circuit->getEquations(), "int a = 1;\n" + longLine + "\nENDMACRO:\nVERSION: 2\n");
  EXPECT_EQ(circuit->getSimEquations(), "sim();\n");
  EXPECT_EQ(circuit->getVersion(), "1");
}

TEST_F(AmmReader, KeywordValues) {
  Loaded loaded = read(
      "  MACRO: \t Spaced   Name \nVERSION:\t1\n"
      "\tPNAME:\tgain\n"
      "PDESCRIPTION:\t\tTabbed\n"
      "PVALUE:    3 kHz\n"
      "PLIMITS: 0 to 9 \n"
      "PNAME:\n"
      "PNAME:    \n"
      "MACROID\n"
      "MACROID:\n"
      "pname: lower case is no keyword\n"
      "ENDMACRO:\n");
  EXPECT_EQ(loaded.returned, "");
  EXPECT_EQ(circuit->getVersion(), "1");
  EXPECT_EQ(circuit->getParamName(0), "gain");
  // Only one tab after the keyword is taken as the separator, so the second belongs to the text.
  // The four spaces before "3 kHz" are all skipped.
  EXPECT_EQ(circuit->getParamDescription(0), "\tTabbed");
  EXPECT_EQ(circuit->getParamValue(0), "3 kHz");
  // Both limits hold the whole text with its trailing blank; it is not split at "to" here.
  EXPECT_EQ(circuit->getParamLimitA(0), "0 to 9 ");
  EXPECT_EQ(circuit->getParamLimitB(0), "0 to 9 ");
  // The empty PNAME: lines and the one in lower case add no parameter. In the same way, MACROID
  // without its colon or its value leaves the id empty below.
  EXPECT_EQ(circuit->getParamCount(), 1);
  EXPECT_EQ(circuit->getModuleId(), "");

  // An empty PNAME: adds no name, so the parameter lists no longer agree.
  EXPECT_EQ(read(block("PNAME:\nPDESCRIPTION: A\nPVALUE: 1\nPLIMITS: 0 to 2\n")).returned,
            ParameterText);
}

TEST_F(AmmReader, CrLfLineEndsReadAsLineFeeds) {
  read(Rich);
  const std::string lf = describe(*circuit);
  EXPECT_EQ(read(withCrLf(Rich)).returned, "");
  // The texts are printed right up to their closing bracket, so a CR left at the end of one would
  // break this comparison.
  EXPECT_EQ(describe(*circuit), lf);
  EXPECT_EQ(circuit->getVersion(), "3b");
  EXPECT_EQ(circuit->getDate(), "2024-02-03");
  EXPECT_EQ(circuit->getSimEquations(), "printf(\"%f\", VinA_0);\n");
}

TEST_F(AmmReader, AGermanLocaleChangesNothing) {
  read(Rich);
  const std::string inC = describe(*circuit);
  // Copied into a string at once, because a later setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing; scripts/install-deps generates it";
  Loaded rich = read(Rich);
  const std::string inGerman = describe(*circuit);
  // With a decimal comma the number would be read only up to the point, as 1, and no upgrade would
  // be asked for. Printing it would give 1,21 in the box.
  Loaded upgrade = read(block("ADVERSION: 1.21\n"));
  // Put back before the checks, so that a failing one cannot leave later tests in the German
  // locale.
  std::setlocale(LC_ALL, previous.c_str());

  EXPECT_EQ(rich.returned, "");
  EXPECT_EQ(inGerman, inC);
  EXPECT_EQ(upgrade.returned, Upgrade);
  ASSERT_EQ(upgrade.boxes.size(), 1u);
  EXPECT_THAT(upgrade.boxes[0].text, ::testing::HasSubstr("version   1.21  of"));
}

TEST_F(AmmReader, OnlyTheBlockTheEntryNamesIsRead) {
  const std::string file = ammFixture("multi_block.amm");
  EXPECT_EQ(readPath(file, "(multi_block) Second Module").returned, "");
  EXPECT_EQ(circuit->getBlockKind(), Circuit::IPmoduleBlock);
  EXPECT_EQ(circuit->getVersion(), "2");
  EXPECT_EQ(circuit->getModuleId(), "SECOND");
  EXPECT_EQ(circuit->getParamName(0), "b");
  EXPECT_EQ(circuit->getParamCount(), 1);
  EXPECT_EQ(circuit->getUsedCellY(0), 1);
  // A MACRO: line inside a section is plain text. Taken for the start of a block, it would end the
  // module that is being read.
  EXPECT_EQ(circuit->getEquations(), "MACRO: not a block, only equation text\n");
  // Lines outside the blocks belong to either.
  EXPECT_EQ(circuit->getDate(), "2024-01-02");
  EXPECT_THAT(circuit->getComputedParameters().strings(), ElementsAre("outside"));

  EXPECT_EQ(readPath(file, "(multi_block) First Module").returned, "");
  EXPECT_EQ(circuit->getBlockKind(), Circuit::MacroBlock);
  EXPECT_EQ(circuit->getModuleId(), "FIRST");
  EXPECT_EQ(circuit->getParamName(0), "a");
  EXPECT_EQ(circuit->getEquations(), "first();\n");
  EXPECT_EQ(circuit->getUsedCellY(0), 0);

  // No block has this name, so no parameter is read and the version counts as missing. The lines
  // outside the blocks are still read, which is why the date is set below.
  EXPECT_EQ(readPath(file, "(multi_block) Third Module").returned, "Version mismatch\r\n");
  EXPECT_EQ(circuit->getParamCount(), 0);
  EXPECT_EQ(circuit->getDate(), "2024-01-02");

  // A lone block is read whatever the entry calls it.
  EXPECT_EQ(read(block(Parameter), "(T01) Another Name").returned, "");
  EXPECT_EQ(circuit->getParamCount(), 1);
}

TEST_F(AmmReader, ACellInTheWrongPlaceRefusesTheModule) {
  const struct {
    std::string line;
    std::string problem;
  } cases[] = {
      {cellLine("0 x"), "CORECELLBITSTREAM: conversion error:  x"},
      {cellLine("08 0"), "CORECELLBITSTREAM: conversion error:  08"},
      {"CORECELLBITSTREAM: 0\n", "CORECELLBITSTREAM: conversion error:  (null)"},
      {"CORECELLBITSTREAM:\n", "CORECELLBITSTREAM: conversion error:  (null)"},
      {cellLine("25 0"), "CORECELLBITSTREAM: cell offset out of range:  25"},
      {cellLine("0 -0x19"), "CORECELLBITSTREAM: cell offset out of range:  -0x19"},
      {cellLine("99999999999 0"), "CORECELLBITSTREAM: conversion error:  99999999999"},
  };
  // A good parameter stands before each damaged cell and a MACROID: line after it, to show where
  // reading ends. The values 25 and -0x19, which is -25, lie just one step outside the grid.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Loaded loaded = read(block(Parameter + c.line + "MACROID: LATE\n"));
    EXPECT_THAT(loaded.boxTexts(), ElementsAre(c.problem));
    EXPECT_EQ(loaded.returned, c.problem + "\r\n");
    EXPECT_EQ(circuit->getModuleId(), "") << "reading stops at the cell";
    // The refused cell adds nothing: a module without any cell line has the same count.
    EXPECT_EQ(circuit->getUsedCellCount(), 1);
  }

  // The grid holds offsets of -24 to 24, in any base.
  Loaded edges = read(block(cellLine("24 -24") + cellLine("-0x18 030")));
  EXPECT_EQ(edges.returned, "");
  EXPECT_THAT(edges.boxes, IsEmpty());
  // -0x18 is -24 and 030 is 24, so the second cell line is found at index 1.
  EXPECT_EQ(circuit->findUsedCell(-24, 24), 1);
}

TEST_F(AmmReader, ALineLongerThanAReadKeepsOnlyItsFirstRead) {
  // "PDESCRIPTION: " has 14 characters, so the 240 letters bring the line to exactly 254, the most
  // that one read takes.
  const std::string full = "PDESCRIPTION: " + std::string(254 - 14, 'd');
  ASSERT_EQ(full.size(), 254u);
  for (const std::string& text :
       {block(Parameter + full + "\n"), withCrLf(block(Parameter + full + "\n"))}) {
    Loaded loaded = read(text);
    // A line that just fits raises no box, even when its CR LF lies beyond the read. The second
    // parameter has no name, value or limits, so the returned text is not compared here.
    EXPECT_THAT(loaded.boxes, IsEmpty());
    EXPECT_EQ(circuit->getParamDescription(1), std::string(240, 'd'));
  }

  // Beyond the first read the line is dropped, never read as a line of its own.
  std::string hiding = full + "PNAME: x";
  // "PNAME: x" starts at the 255th character, just where a second read would begin. A reader that
  // took the remainder for a new line would find a parameter x.
  hiding += std::string(300 - hiding.size(), 'e');
  Loaded loaded = read(block("PNAME: a\n" + hiding + "\nPVALUE: 1\nPLIMITS: 0 to 2\n"));
  EXPECT_THAT(loaded.boxTexts(),
              ElementsAre("Line too long, only its first 254 characters are read:  " + full));
  EXPECT_EQ(loaded.boxes[0].caption, "Problem");
  EXPECT_EQ(loaded.returned, "");
  EXPECT_THAT(circuit->getParamCount(), 1);
  EXPECT_EQ(circuit->findParam("x"), -1);
  EXPECT_EQ(circuit->getParamDescription(0), std::string(240, 'd'));
  EXPECT_EQ(circuit->getParamValue(0), "1");
}

// Files nobody wrote as modules: each is refused or read in bounded memory, with a handful of
// boxes at most.
TEST_F(AmmReader, HostileFilesRaiseFewBoxesInBoundedMemory) {
  // 50 over-long lines: one box, naming the other 49.
  std::string longLines;
  // The letter changes from line to line, so the lines must be grouped by their kind of problem
  // and not by equal text.
  for (int i = 0; i < 50; ++i)
    longLines += "PDESCRIPTION: " + std::string(300, 'a' + i % 26) + "\n";
  Loaded overlong = read(block(longLines));
  ASSERT_EQ(overlong.boxes.size(), 1u);
  EXPECT_THAT(overlong.boxes[0].text, ::testing::EndsWith("\n\u2026and 49 more lines like it"));
  EXPECT_THAT(overlong.boxes[0].text,
              ::testing::StartsWith("Line too long, only its first 254 characters are read:  "));

  // Every kind of damaged line, many times over: the fifth box sums up the rest.
  std::string kinds;
  // Each round has four kinds of damage: an over-long line, a bad POLYLINE: word, a missing Y
  // value and an unreadable ADVERSION:. Its cell line is good by itself but goes over the limit of
  // twenty from i = 20 on.
  for (int i = 0; i < 30; ++i) {
    kinds += "PDESCRIPTION: " + std::string(300, 'x') + "\nPOLYLINE: 1 1 x\nPOLYLINE: 1\n" +
             "ADVERSION: none\n" + cellLine(std::to_string(i % 5) + " " + std::to_string(i / 5));
  }
  Loaded many = read(block(kinds + cellLine("30 0")));
  ASSERT_EQ(many.boxes.size(), 5u);
  // The four kinds take the first four boxes. The last ten rounds each have a cell too many, and
  // the cell at 30 comes on top: 10 + 1 = 11.
  EXPECT_EQ(many.boxes[4].text, "\u2026and 11 more lines with other problems");
  // The refusal is returned in full although its box was folded into the sum.
  EXPECT_THAT(many.returned,
              ::testing::StartsWith("CORECELLBITSTREAM: cell offset out of range:  30\r\n"));

  // A megabyte of random bytes.
  std::mt19937 random(24);
  std::string noise(1000000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // Only the number of boxes is bounded here; what they say about such bytes is left open.
  EXPECT_LE(read(noise).boxes.size(), 5u);

  // 100 MB of line feeds is no module: refused before it is read, naming the file and its size.
  const std::string huge = dir.file("T99.amm");
  {
    std::ofstream out(huge, std::ios::binary);
    // One chunk of 1048576 bytes is written 100 times, which gives 104857600. The test does not
    // hold the whole file itself, as that would raise the very peak it measures.
    const std::string chunk(1 << 20, '\n');
    for (int i = 0; i < 100; ++i) out << chunk;
  }
  // The resident size in ru_maxrss is a peak that does not fall, so the difference is the growth
  // during the call. The bound of 64 MB is less than holding the 100 MB file would take.
  struct rusage before {};
  ::getrusage(RUSAGE_SELF, &before);
  Loaded refused = readPath(huge, "(T99) Huge");
  struct rusage after {};
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);  // kilobytes
  ASSERT_EQ(refused.boxes.size(), 1u);
  EXPECT_EQ(refused.boxes[0].text, "The IPmodule file " + huge +
                                       " is 104857600 bytes long, far larger than any "
                                       "IPmodule.\nIt is not read.");
  EXPECT_EQ(refused.returned, "IPmodule file " + huge + " is too large (104857600 bytes)\r\n");
}

TEST_F(AmmReader, PortOffsetsTakeTheRangeOfCells) {
  for (const std::string& port :
       {std::string("INPUT: 30000000 0 1 0\n"), std::string("OUTPUT: 0 -25 1 1\n")}) {
    SCOPED_TRACE(port);
    Loaded loaded = read(block(Parameter + port + "MACROID: LATE\n"));
    // Rebuilds the message from the line: the keyword up to the first blank, then the offset at
    // fault. The first letter tells the two rows apart, as the input fails in x and the output in
    // y.
    const std::string problem = port.substr(0, port.find(' ')) + " port offset out of range:  " +
                                (port[0] == 'I' ? "30000000" : "-25");
    EXPECT_THAT(loaded.boxTexts(), ElementsAre(problem));
    EXPECT_EQ(loaded.returned, problem + "\r\n");
    EXPECT_EQ(circuit->getModuleId(), "");
    // The refused port is not stored, and reading ends before the MACROID: line.
    EXPECT_EQ(circuit->getPortCount(), 0);
  }
  Loaded edges = read(block(Parameter + "INPUT: 24 -24 1 0\nOUTPUT: -24 24 1 0\n"));
  EXPECT_EQ(edges.returned, "");
  EXPECT_EQ(circuit->getPortCount(), 2);
}

TEST_F(AmmReader, InputsSampledWithTheFirstOutputGetPhaseFlags) {
  const struct {
    const char* name;
    std::string ports;
    // One pair for each of the first two inputs: the flag of phase 1, then that of phase 2.
    SimState::PhaseFlags flags;
    std::array<std::int32_t, 2> sampled;
  } cases[] = {
      {"phase 1 and phase 2",
       "INPUT: 0 0 1 0\nINPUT: 0 0 0 1\nOUTPUT: 0 0 1 1\n",
       {{{1, 0}, {0, 1}}},
       {1, 0}},
      {"only the first two inputs",
       "INPUT: 0 0 0 0\nINPUT: 0 0 1 1\nINPUT: 0 0 1 1\nOUTPUT: 0 0 1 1\n",
       {{{0, 0}, {1, 1}}},
       {0, 1}},
      {"an output whose phases differ",
       "INPUT: 0 0 1 1\nOUTPUT: 0 0 0 0\nOUTPUT: 0 0 1 1\n",
       {},
       {0, 0}},
      {"the record after the inputs is no output",
       "OUTPUT: 0 0 1 1\nINPUT: 0 0 1 1\nINPUT: 0 0 1 1\n",
       {},
       {0, 0}},
      {"no output", "INPUT: 0 0 1 1\n", {}, {0, 0}},
      {"a missing phase", "INPUT: 0 0 1\nOUTPUT: 0 0 1 1\n", {{{1, 0}, {0, 0}}}, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The output is looked for right behind the inputs, at the record whose index is the input
    // count. In the fourth row that is record 2, an input, so no flag is set. In the third row it
    // is the output with phases 0 0, and the later one with 1 1 does not help.
    read(block(c.ports));
    EXPECT_EQ(circuit->simState().phaseDependence, c.flags);
    // In each row this repeats the first flag of both pairs: {1, 0} and {0, 1} give {1, 0}.
    EXPECT_EQ(circuit->simState().directInput, c.sampled);
  }
}

}  // namespace
}  // namespace quor
