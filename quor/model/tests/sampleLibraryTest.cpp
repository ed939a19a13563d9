// The sample library Corvane A as the designer finds it beside its start directory.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "circuitSupport.h"

namespace quor {
namespace {

// One expected parameter of a module, all as text, because limits such as FcDIV100 are symbolic
// and defaults are compared as written.
struct Parameter {
  std::string name;
  std::string value;
  std::string limits;
};

// The capacitor codes expected for one cell after loading. The order of the codes is the index
// that getCapValue takes, so it must not be changed on one side alone.
struct CellCodes {
  int column;
  int row;
  std::array<int, 5> codes;  // CA, CB, CC, CD, CI
};

// Everything one module is expected to give after loading. The base is both the file's name
// without its extension and the module's id. The sizes of the vectors count as expectations too:
// they are compared with the numbers of parameters, cells and ports.
struct Sample {
  std::string base;
  std::string name;
  std::int32_t kind;
  std::vector<Parameter> parameters;
  // Each line starts with the column and row of its cell, then names the function or script and
  // its parameters. F07 has lines for 0 0, 0 1 and 1 1, matching its three cells in order.
  std::vector<std::string> functions;  // of the calculation lines, one per cell
  std::vector<CellCodes> cells;
  std::vector<int> usage;  // per port
  // The default lets the rows leave this out; the comparator is the only one that sets it, to 1.
  std::int32_t simStep = 0;
};

// Shared by the modules that have a temperature. It has to stand above the table, which copies it:
// objects in one source file are initialised in the order they are defined.
const Parameter Temp{"temp", "25", "-45 to 105"};

// The expected codes belong to the default values in the same row, so changing a default in a
// module file means changing its codes here as well. RAW01 shows the link most directly: its
// parameters 10 to 50 appear unchanged as the five codes.
const Sample Samples[] = {
    {"G01",
     "Inverting Gain",
     Circuit::MacroBlock,
     {{"gain", "1", "0.004 to 20"}, Temp},
     {"0 0 macro_G1 gain temp"},
     {{0, 0, {20, 20, 255, 0, 255}}},
     {0, 0}},
    {"G06",
     "Sum Two Inputs",
     Circuit::MacroBlock,
     {{"gain1", "1", "0.004 to 4"}, {"gain2", "1", "0.004 to 4"}, Temp},
     {"0 0 macro_G6 gain1 gain2 temp", "0 1 macro_G6 gain1 gain2 temp"},
     {{0, 0, {0, 20, 255, 0, 0}}, {0, 1, {20, 20, 0, 255, 255}}},
     {0, 2, 2}},
    {"F07",
     "BandStop LoQ",
     Circuit::MacroBlock,
     {{"f0", "20", "FcDIV100 to FcDIV10"},
      {"G", "1", "0.004 to 20"},
      {"K2", "1", "0.004 to 20"},
      {"Q", "0.707", "0.5 to 1.0"},
      Temp},
     {"0 0 macro_F7 f0 G K2 Q temp", "0 1 macro_F7 f0 G K2 Q temp", "1 1 macro_F7 f0 G K2 Q temp"},
     {{0, 0, {0, 0, 0, 0, 0}}, {0, 1, {227, 57, 57, 0, 226}}, {1, 1, {24, 135, 17, 0, 135}}},
     {0, 0}},
    {"C01",
     "Comparator",
     Circuit::MacroBlock,
     {Temp},
     {"0 0 macro_C1 temp"},
     {{0, 0, {0, 0, 0, 0, 0}}},
     {1, 1},
     1},
    {"RAW01",
     "Direct Capacitor Codes",
     Circuit::MacroBlock,
     {{"capa", "10", "0 to 255"},
      {"capb", "20", "0 to 255"},
      {"capc", "30", "0 to 255"},
      {"capd", "40", "0 to 255"},
      {"capi", "50", "0 to 255"}},
     {"0 0 macro_RawCodes capa capb capc capd capi"},
     {{0, 0, {10, 20, 30, 40, 50}}},
     {0, 0}},
    {"SGAIN",
     "Script Gain",
     Circuit::MacroBlock,
     {{"gain", "2", "0.1 to 10"}, Temp},
     {"0 0 SGAIN.amm gain temp"},
     {{0, 0, {20, 20, 254, 0, 127}}},
     {0, 0}},
    {"INT01",
     "Integrator",
     Circuit::IPmoduleBlock,
     {{"fu", "10", "FcDIV1602 to CALC"}, Temp},
     {"0 0 integrator fu temp"},
     {{0, 0, {16, 0, 0, 0, 255}}},
     {0, 0}},
};

const std::string Library = "Corvane A";

// The library exists twice: here in the source tree and, through layoutFolder, in the layout the
// program runs from. Loading is tested on the run layout's start directory, and a later test
// compares the two copies.
std::string sourceFolder() {
  return std::string(TEST_SOURCE_DIR) + "/../../../data/libraries/" + Library;
}
std::string layoutFolder() { return std::string(RUN_LAYOUT_DIR) + "/libraries/" + Library; }

using SampleLibrary = CircuitTest;

// Loads each module by its title, such as (G01) Inverting Gain, and compares the result with its
// row. An empty string from loadIPmodule means success. Each module gets a new circuit, so nothing
// carries over from the one before.
TEST_F(SampleLibrary, EveryModuleLoadsSilentlyWithItsValuesAndCodes) {
  for (const Sample& s : Samples) {
    SCOPED_TRACE(s.base);
    platform::testing::ScopedRecordingSink sink;
    Circuit c(scene.canvas);
    EXPECT_EQ(c.loadIPmodule(START_DIR, Library, "(" + s.base + ") " + s.name, "1"), "");
    EXPECT_EQ(c.getBlockKind(), s.kind);
    EXPECT_EQ(c.getVersion(), "1");
    EXPECT_EQ(c.getADVersion(), 1.0f);
    // Only the form of the date is checked, so a module may be dated anew without a change here.
    EXPECT_TRUE(std::regex_match(c.getDate(), std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    EXPECT_EQ(c.getModuleId(), s.base);
    EXPECT_EQ(c.getEvaluationMode(), s.simStep);
    EXPECT_FALSE(c.getSimEquations().empty());
    EXPECT_FALSE(c.getSymbolSegments().points().empty());
    // A MACRO: block holds equations only for a calculation line that runs them as a script.
    const bool scripted = s.functions[0].find(".amm ") != std::string::npos;
    EXPECT_EQ(c.getEquations().empty(), s.kind == Circuit::MacroBlock && !scripted);

    // This has to stop the test on a mismatch, because the loop below uses the circuit's count to
    // index the expected values.
    ASSERT_EQ(c.getParamCount(), static_cast<int>(s.parameters.size()));
    for (int k = 0; k < c.getParamCount(); ++k) {
      EXPECT_EQ(c.getParamName(k), s.parameters[k].name);
      EXPECT_EQ(c.getParamValue(k), s.parameters[k].value);
      // Both limit accessors give the whole range text, not its lower and upper ends.
      EXPECT_EQ(c.getParamLimitA(k), s.parameters[k].limits);
      EXPECT_EQ(c.getParamLimitB(k), s.parameters[k].limits);
      if (s.parameters[k].name == "temp") {
        EXPECT_EQ(c.getParamDescription(k), "Temperature (C)");
      }
      // A frequency derived from the clock is marked in its description.
      const bool fromClock = s.parameters[k].limits.find("FcDIV") != std::string::npos;
      EXPECT_EQ(c.getParamDescription(k).back() == '*', fromClock) << c.getParamDescription(k);
    }
    EXPECT_EQ(c.getCalculationLines().strings(), s.functions);

    ASSERT_EQ(c.getUsedCellCount(), static_cast<int>(s.cells.size()));
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
      const int cell = static_cast<int>(i);
      EXPECT_EQ(c.getUsedCellX(cell), s.cells[i].column);
      EXPECT_EQ(c.getUsedCellY(cell), s.cells[i].row);
      for (int k = 0; k < 5; ++k) EXPECT_EQ(c.getCapValue(cell, k), s.cells[i].codes[k]) << k;
    }

    ASSERT_EQ(c.getPortCount(), static_cast<int>(s.usage.size()));
    for (int p = 0; p < c.getPortCount(); ++p) EXPECT_EQ(c.loadRamArrays(p), s.usage[p]) << p;
  }
}

// Compares the run layout with the sources byte by byte and fixes the list of files, so a module
// added to the library has to be added here too.
TEST_F(SampleLibrary, TheRunLayoutHoldsTheSourcesAsTheyAre) {
  // A directory is listed in no particular order. The set sorts the names, which the ordered
  // comparison below relies on.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(layoutFolder())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_THAT(names, ::testing::ElementsAre("C01.amm", "F07.amm", "G01.amm", "G01.html", "G06.amm",
                                            "INT01.amm", "RAW01.amm", "SGAIN.amm"));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string text = readFile(sourceFolder() + "/" + name);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(readFile(layoutFolder() + "/" + name), text);
    if (!name.ends_with(".amm")) continue;  // an IPmodule's notes
    // Written for the reader's limits: no tabs, no line of a read or more, inputs first.
    EXPECT_EQ(text.find('\t'), std::string::npos);
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      // The length is measured without the newline, so 253 characters pass and 254 do not.
      EXPECT_LT(end - start, 254u);
      start = end + 1;
    }
    // The last INPUT: is compared with the first OUTPUT:, so a single input line after any output
    // line fails.
    EXPECT_LT(text.rfind("INPUT:"), text.find("OUTPUT:"));
  }
}

// The library the second and third models offer first holds the sample library's one-cell
// modules, as they are there.
TEST(TwinsLibrary, HoldsTheOneCellModulesAsTheSampleLibraryHasThem) {
  const std::string twins = std::string(RUN_LAYOUT_DIR) + "/libraries/macro384.lib";
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(twins)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_THAT(names,
              ::testing::ElementsAre("C01.amm", "G01.amm", "INT01.amm", "RAW01.amm", "SGAIN.amm"));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(readFile(twins + "/" + name), readFile(sourceFolder() + "/" + name));
  }
}

}  // namespace
}  // namespace quor
