// libravelin.so as the designer meets it: this binary does not link the library's code, it loads
// the real file and works only through the exported symbols and the interface tables.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "macroCells.h"
#include "platform/paths.h"
#include "ravelin/calculatorInterface.h"
#include "ravelin/ravelin.h"

namespace {

// Loads the built library at run time, looks up its exported symbols by name and drives what they
// return through the interface tables. One suite-wide handle serves the tests; each test fetches
// its entry point through symbol() and, where it needs one, makes its own record, which goes back
// through release(). The first tests pin down the export list and the limits of a record, the
// later ones the calculator, the registration lists and a run of each registered name.
const std::string LibraryPath = std::string(BIN_DIR) + "/libravelin.so";

// Loads the library once for the whole suite, so state kept inside the library would carry over
// from one test to the next, while records are made afresh by each test that needs one.
class RavelinLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // RTLD_NOW resolves every function reference while loading, so an unresolved one fails here
    // and not in the middle of a later test. RTLD_LOCAL keeps the library's symbols out of the
    // lookup for other loaded objects, which leaves dlsym on this handle as the way to them.
    handle_ = dlopen(LibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }

  // The caller has to name the function type that matches the export, because the cast checks
  // nothing. A missing name is reported with EXPECT, since ASSERT cannot be used in a function
  // that returns a value.
  template <class Function>
  static Function symbol(const char* name) {
    void* address = dlsym(handle_, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Function>(address);
  }

  // A record is created inside the library, so it is handed back through its own release() and not
  // deleted here. unique_ptr skips this call when it holds null.
  struct Releaser {
    void operator()(TransferData* record) const { record->release(); }
  };
  using Record = std::unique_ptr<TransferData, Releaser>;

  static Record newRecord() {
    return Record(symbol<CreateTransferDataFunction>("_Create_TransferData")());
  }

  // Set by SetUpTestSuite before the first test runs, and static so that the static helpers can
  // read it.
  static inline void* handle_ = nullptr;
};

// Checks both directions: dlsym shows that each entry point can be found, and the symbol listing
// shows that nothing else is exported. A new export therefore has to be added to both lists here.
TEST_F(RavelinLibrary, ExportsExactlyTheFiveEntryPoints) {
  for (const char* name : {"AppendMacros", "_Create_QJCalculator", "_Create_TransferData",
                           "initFunctions", "runFunction"}) {
    EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> nm(
      popen(("nm -D --defined-only " + LibraryPath).c_str(), "r"), pclose);
  // popen gives a stream even when the command itself fails; in that case the set stays empty and
  // the comparison at the end fails.
  ASSERT_NE(nm, nullptr);
  std::set<std::string> names;
  std::array<char, 512> line{};
  while (fgets(line.data(), line.size(), nm.get()) != nullptr) {
    std::string text = line.data();
    // The name is the last field of the line. For "0000000000001139 T initFunctions" plus its
    // newline, end is 31 and the last space is at 18, so 13 characters are taken from position 19.
    std::size_t end = text.find_last_not_of("\n");
    std::size_t start = text.rfind(' ', end);
    names.insert(text.substr(start + 1, end - start));
  }
  EXPECT_EQ(names, (std::set<std::string>{"AppendMacros", "_Create_QJCalculator",
                                          "_Create_TransferData", "initFunctions", "runFunction"}));
}

TEST_F(RavelinLibrary, NewRecordIsEmpty) {
  Record record = newRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->getFunctionFound(), 0);
  EXPECT_EQ(record->getCapacitorsValid(), 0);
  EXPECT_EQ(record->getParameterCount(), 0);
  EXPECT_EQ(record->getResultCount(), 0);
  EXPECT_EQ(record->getCellX(), 0);
  EXPECT_EQ(record->getCellY(), 0);
  EXPECT_EQ(record->getClock(), 0.0);
  EXPECT_STREQ(record->getFunctionName(), "");
  EXPECT_STREQ(record->getLimitText(0), "");
  // 19 is the highest slot, so this also shows that the flags start cleared up to the end.
  EXPECT_EQ(record->getAdjusted(19), 0);
}

// Setting the parameter count moves the value and range counts with it, and a count above 19 is
// cut to 19. Codes are cut to 255; as the setters are given unsigned values, -1 arrives as the
// largest unsigned number and ends at 255, not at 0.
TEST_F(RavelinLibrary, CountsStopAtNineteenAndCodesAt255) {
  Record record = newRecord();
  record->setParameterCount(20);
  EXPECT_EQ(record->getParameterCount(), 19);
  EXPECT_EQ(record->getValueCount(), 19);
  EXPECT_EQ(record->getRangeCount(), 19);
  record->setResultCount(25);
  EXPECT_EQ(record->getResultCount(), 19);
  record->setParameterCount(0);
  EXPECT_EQ(record->getParameterCount(), 0);

  const std::vector<std::pair<unsigned int, int>> codes{
      {0, 0}, {255, 255}, {256, 255}, {static_cast<unsigned int>(-1), 255}};
  for (auto [code, stored] : codes) {
    record->setCA(code);
    record->setCB(code);
    record->setCC(code);
    record->setCD(code);
    record->setCI(code);
    EXPECT_EQ(record->getCA(), stored) << code;
    EXPECT_EQ(record->getCB(), stored) << code;
    EXPECT_EQ(record->getCC(), stored) << code;
    EXPECT_EQ(record->getCD(), stored) << code;
    EXPECT_EQ(record->getCI(), stored) << code;
  }
}

TEST_F(RavelinLibrary, IndexesPastTheSlotsAreIgnoredAndAnsweredSafely) {
  Record record = newRecord();
  // Storing a line does not raise the result count; whoever writes lines has to set the count
  // separately.
  record->setResultLine(0, "open line");
  EXPECT_EQ(record->getResultCount(), 0);
  EXPECT_STREQ(record->getResultLine(0), "open line");

  // 20 is the first index past the slots, and -1 turns into the largest unsigned value. Reads
  // there give an empty text or 0.0, but the adjusted flag reads 1, even straight after
  // clearAdjusted, so a 1 means something only for an index up to 19.
  for (unsigned int index : {20u, 25u, static_cast<unsigned int>(-1)}) {
    record->setValueText(index, "x");
    record->setRangeText(index, "x");
    record->setLimitText(index, "x");
    record->setResultLine(index, "x");
    record->setParameter(index, 7.0);
    record->setAdjusted(index);
    record->clearAdjusted(index);
    EXPECT_STREQ(record->getValueText(index), "") << index;
    EXPECT_STREQ(record->getRangeText(index), "") << index;
    EXPECT_STREQ(record->getLimitText(index), "") << index;
    EXPECT_STREQ(record->getResultLine(index), "") << index;
    EXPECT_EQ(record->getParameter(index), 0.0) << index;
    EXPECT_EQ(record->getAdjusted(index), 1) << index;
  }
  // Slot 19 works like the others although counts stop at 19: a full count covers slots 0 to 18,
  // so a loop over the count does not reach this one.
  record->setParameter(19, 2.5);
  record->setAdjusted(19);
  EXPECT_EQ(record->getParameter(19), 2.5);
  EXPECT_EQ(record->getAdjusted(19), 1);
  record->clearAdjusted(19);
  EXPECT_EQ(record->getAdjusted(19), 0);
}

TEST_F(RavelinLibrary, TextsAreCopiedAndNullStoresEmpty) {
  Record record = newRecord();
  std::string name = "macro_G1";
  record->setFunctionName(name.c_str());
  // Changes the caller's buffer in place, so a record that had kept only the pointer would now
  // read "Xacro_G1".
  name[0] = 'X';
  EXPECT_STREQ(record->getFunctionName(), "macro_G1");
  // A text is stored first so that the null has something to clear; otherwise an ignored call
  // would look the same.
  record->setLibraryName("Filters");
  record->setLibraryName(nullptr);
  EXPECT_STREQ(record->getLibraryName(), "");
  record->setValueText(3, nullptr);
  EXPECT_STREQ(record->getValueText(3), "");
  record->setCell(3, 4);
  EXPECT_EQ(record->getCellX(), 3);
  EXPECT_EQ(record->getCellY(), 4);
  record->setClock(1e6);
  EXPECT_EQ(record->getClock(), 1e6);
}

TEST_F(RavelinLibrary, CalculatorEvaluates) {
  I_QJCalculator* calculator = symbol<CreateQJCalculatorFunction>("_Create_QJCalculator")();
  ASSERT_NE(calculator, nullptr);
  EXPECT_STREQ(calculator->getName(), "Unknown");
  EXPECT_EQ(calculator->evaluate("1+2"), 3.0);
  // Names are resolved while parsing: with x still undefined there is no node at all, and the same
  // text parses once defineValue has run.
  I_ExpressionNode* node = calculator->parse("2*x", nullptr);
  EXPECT_EQ(node, nullptr);
  calculator->defineValue(2.5, "x");
  node = calculator->parse("2*x", "twice");
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->getName(), "twice");
  EXPECT_EQ(node->evaluate(), 5.0);
  // The node is released before the calculator that made it, and both calls have to answer 0.
  EXPECT_EQ(node->release(), 0);
  EXPECT_EQ(calculator->release(), 0);
}

// The registration order and which names share a function.
const std::vector<std::string> RegisteredNames = [] {
  // The order matters, as expectRegistry compares it element by element. The total is 1 + 6 + 2 +
  // 11 + 3 + 6 + 4 + 5 + 2 + 11 + 1 = 52.
  std::vector<std::string> names{"macro_NULL"};
  auto family = [&names](const char* prefix, int count) {
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
  };
  family("macro_G", 6);
  family("macro_S", 2);
  family("macro_F", 11);
  family("macro_O", 3);
  family("macro_R", 6);
  family("macro_C", 4);
  family("macro_V", 5);
  family("macro_T", 2);
  family("macro_M", 11);
  names.push_back("macro_RawCodes");
  return names;
}();

// Maps a name to the target whose function it shares. With 19 such names, 52 - 19 = 33 different
// functions remain, the number expectRegistry ends on.
const std::map<std::string, std::string>& Aliases = ravelin::testing::macroAliases();

void expectRegistry(const CMacroFunctionList& list) {
  std::vector<std::string> names;
  std::map<std::string, MacroFunction> functions;
  for (const MacroFunctionEntry* e = list.head(); e != nullptr; e = e->next) {
    // Inserting at the front reverses the walk, because the head of the list is the entry
    // registered last: registering A and then B gives the walk B, A and the vector A, B.
    names.insert(names.begin(), e->name);
    functions[e->name] = e->function;
  }
  EXPECT_EQ(names, RegisteredNames);
  EXPECT_EQ(Aliases.size(), 19u);
  std::set<MacroFunction> distinct;
  for (const std::string& name : RegisteredNames) {
    // The lookup creates a null entry for a name that was not registered, which this assertion
    // then catches.
    ASSERT_NE(functions[name], nullptr) << name;
    auto alias = Aliases.find(name);
    if (alias != Aliases.end()) {
      EXPECT_EQ(functions[name], functions[alias->second]) << name;
    } else {
      // Only names that are no alias enter the set, so a failed insertion means that two names
      // share a function without being listed as aliases.
      EXPECT_TRUE(distinct.insert(functions[name]).second) << name << " shares a function";
    }
  }
  EXPECT_EQ(distinct.size(), 33u);
}

TEST_F(RavelinLibrary, InitFunctionsRegistersThe52MacrosInOrder) {
  CMacroFunctionList list;
  symbol<InitFunctionsFunction>("initFunctions")(list);
  expectRegistry(list);
}

TEST_F(RavelinLibrary, AppendMacrosRegistersTheSame) {
  CMacroFunctionList list;
  symbol<AppendMacrosFunction>("AppendMacros")(&list);
  expectRegistry(list);
}

// The parameters are 10, 20, 30, 40 and 50. CI takes the fifth of them, hence 50, and value text 2
// is the third one printed without decimals. No cell is set, as this macro gives its codes at any
// cell.
TEST_F(RavelinLibrary, RunFunctionFillsTheRecord) {
  Record record = newRecord();
  record->setFunctionName("macro_RawCodes");
  record->setParameterCount(5);
  for (unsigned int i = 0; i < 5; ++i) record->setParameter(i, 10.0 * (i + 1));
  symbol<RunFunctionFunction>("runFunction")(*record);
  EXPECT_EQ(record->getFunctionFound(), 1);
  EXPECT_EQ(record->getCapacitorsValid(), 1);
  EXPECT_EQ(record->getCA(), 10);
  EXPECT_EQ(record->getCI(), 50);
  EXPECT_STREQ(record->getValueText(2), "30");
}

// Everything a calculation leaves in the record, as one comparable text.
std::string recordText(TransferData& r, unsigned int parameters) {
  // The function name is left out on purpose of the comparison: an alias and its target differ in
  // it and must still give equal texts. Parameters are written with six decimals, so smaller
  // differences do not show.
  std::string text = std::to_string(r.getFunctionFound()) + " " +
                     std::to_string(r.getCapacitorsValid()) + " codes";
  for (int code : {r.getCA(), r.getCB(), r.getCC(), r.getCD(), r.getCI()}) {
    text += " " + std::to_string(code);
  }
  for (unsigned int k = 0; k < parameters; ++k) {
    text += "|" + std::to_string(r.getParameter(k)) + " " + std::to_string(r.getAdjusted(k)) + " " +
            r.getValueText(k) + " " + r.getRangeText(k);
  }
  for (int k = 0; k < r.getResultCount(); ++k) {
    text += "|" + std::string(r.getResultLine(static_cast<unsigned int>(k)));
  }
  return text;
}

// Every registered name through the real library: found, usable at a cell of its IPmodule, and a
// name that forwards gives exactly its target's record.
TEST_F(RavelinLibrary, EveryNameComputesAndAliasesMatchTheirTargets) {
  platform::CurrentDirectoryGuard inStart(CONSTANT_START_DIR);
  ASSERT_TRUE(inStart.changed());
  auto run = symbol<RunFunctionFunction>("runFunction");
  std::map<std::string, const ravelin::testing::MacroCells*> byName;
  // Keeps pointers to the entries, so the container behind macroCells() has to outlive this loop.
  for (const auto& m : ravelin::testing::macroCells()) byName[m.name] = &m;
  std::map<std::string, std::string> texts;
  for (const std::string& name : RegisteredNames) {
    auto alias = Aliases.find(name);
    // An alias borrows the parameters and cells of its target, so both runs start from the same
    // input. A name without an entry makes at() throw, which fails the test.
    const auto* m = byName.at(alias != Aliases.end() ? alias->second : name);
    Record record = newRecord();
    record->setFunctionName(name.c_str());
    // The last listed cell is used, or (0, 0) for a macro that lists none.
    std::pair<int, int> cell = m->cells.empty() ? std::pair<int, int>{0, 0} : m->cells.back();
    record->setCell(cell.first, cell.second);
    record->setParameterCount(static_cast<unsigned int>(m->parameters.size()));
    for (unsigned int k = 0; k < m->parameters.size(); ++k) {
      record->setParameter(k, m->parameters[k]);
      // The same placeholder goes in for each name, so a range text that a macro leaves alone
      // compares equal as well.
      record->setLimitText(k, "limits");
      record->setRangeText(k, "limits");
    }
    record->setClock(1e6);
    run(*record);
    EXPECT_EQ(record->getFunctionFound(), 1) << name;
    EXPECT_EQ(record->getCapacitorsValid(), 1) << name;
    texts[name] = recordText(*record, static_cast<unsigned int>(m->parameters.size()));
  }
  // Has to come before the lookups below, because operator[] would add an entry for an unknown
  // name and change the size.
  EXPECT_EQ(texts.size(), 52u);
  for (const auto& [alias, target] : Aliases) EXPECT_EQ(texts[alias], texts[target]) << alias;
  // R2 is a function of its own that computes as R1.
  EXPECT_EQ(texts["macro_R2"], texts["macro_R1"]);
}

}  // namespace
