// ravelin_probe: runs one calculation through libravelin.so, filling the record the way the
// designer does, and prints the record afterwards as key=value lines in the C locale. Message
// boxes go to stderr.
//
//   ravelin_probe --function NAME [--library L] [--cell X Y] [--clock HZ] [--dir DIR]
//                 [--param VALUE LIMITS]...
//   ravelin_probe --list
//
// LIMITS goes into both the limit text and the range text, as the designer sends them. --dir
// makes DIR current first (the designer's start directory, where chipdata/ and quordata/ are).
// --list prints the names initFunctions registers, in registration order.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "ravelin/ravelin.h"
#include "ravelinLibrary.h"

namespace {

// The limits stay plain text here; reading them is left to the library.
struct Parameter {
  double value = 0.0;
  std::string limits;
};

// The defaults are what the record receives when an option is left out: cell 0,0, a clock of 0 and
// an empty library name.
struct Request {
  std::string function;
  std::string library;
  int cellX = 0;
  int cellY = 0;
  double clock = 0.0;
  std::string directory;
  bool list = false;
  std::vector<Parameter> parameters;
};

// Exit code 64 keeps a bad command line apart from a failed --dir (66), a missing library (1) and
// a missing export (2).
[[noreturn]] void usage(const char* problem) {
  std::fprintf(stderr,
               "ravelin_probe: %s\nusage: ravelin_probe --function NAME [--library L] [--cell X Y] "
               "[--clock HZ] [--dir DIR] [--param VALUE LIMITS]...\n       ravelin_probe --list\n",
               problem);
  std::exit(64);
}

// Accepts the text only if all of it is a number, so "1e6x" is refused. The test for 0 is needed
// for an empty argument, whose length is 0 as well.
double number(const char* text) {
  double value = 0.0;
  std::size_t used = platform::parseDouble(text, value);
  if (used == 0 || used != std::strlen(text)) usage("not a number");
  return value;
}

int integer(const char* text) {
  int value = 0;
  std::size_t used = platform::parseInt(text, value);
  if (used == 0 || used != std::strlen(text)) usage("not an integer");
  return value;
}

// When an option is repeated the last one counts, except --param, which adds a parameter each
// time. Values are taken whatever they look like, so a negative number is not mistaken for an
// option.
Request parseArguments(int argc, char** argv) {
  Request request;
  bool haveFunction = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    auto need = [&](int count) {
      // Has to run before the ++i that fetch the values. With 5 arguments, --param at index 3 and
      // one value after it, 3 + 2 >= 5 ends the tool, where reading on would reach the null
      // pointer at the end of argv.
      if (i + count >= argc) usage(("missing value after " + option).c_str());
    };
    if (option == "--function") {
      need(1);
      request.function = argv[++i];
      haveFunction = true;
    } else if (option == "--library") {
      need(1);
      request.library = argv[++i];
    } else if (option == "--cell") {
      need(2);
      request.cellX = integer(argv[++i]);
      request.cellY = integer(argv[++i]);
    } else if (option == "--clock") {
      need(1);
      request.clock = number(argv[++i]);
    } else if (option == "--dir") {
      need(1);
      request.directory = argv[++i];
    } else if (option == "--list") {
      request.list = true;
    } else if (option == "--param") {
      need(2);
      Parameter parameter;
      parameter.value = number(argv[++i]);
      parameter.limits = argv[++i];
      request.parameters.push_back(parameter);
    } else {
      usage(("unknown option " + option).c_str());
    }
  }
  if (!haveFunction && !request.list) usage("--function is required");
  return request;
}

void print(const char* key, const std::string& value) {
  std::printf("%s=%s\n", key, value.c_str());
}

// Text values go through the overload above, which takes its key as a C string; that is why
// callers with a composed key pass c_str() there and a std::string here.
void print(const std::string& key, int value) { std::printf("%s=%d\n", key.c_str(), value); }

// The names a fresh list holds after initFunctions, oldest first.
int listMacros() {
  auto init =
      reinterpret_cast<InitFunctionsFunction>(ravelin::tools::ravelinSymbol("initFunctions"));
  CMacroFunctionList list;
  init(list);
  std::vector<const char*> names;
  for (const MacroFunctionEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
    names.push_back(entry->name);
  }
  // The list is walked from its newest entry, so printing backwards restores the order of
  // registration.
  for (auto it = names.rbegin(); it != names.rend(); ++it) std::printf("%s\n", *it);
  return 0;
}

}  // namespace

// The directory changes before the library is bound and run, so the relative paths used there
// start from it. This also holds for --list.
int main(int argc, char** argv) {
  Request request = parseArguments(argc, argv);
  if (!request.directory.empty() && ::chdir(request.directory.c_str()) != 0) {
    std::fprintf(stderr, "ravelin_probe: cannot change to %s\n", request.directory.c_str());
    return 66;
  }
  if (request.list) return listMacros();
  // Both exports are looked up before a record is created, since a failed lookup ends the process.
  auto create = reinterpret_cast<CreateTransferDataFunction>(
      ravelin::tools::ravelinSymbol("_Create_TransferData"));
  auto run = reinterpret_cast<RunFunctionFunction>(ravelin::tools::ravelinSymbol("runFunction"));

  TransferData* record = create();
  if (record == nullptr) {
    std::fprintf(stderr, "ravelin_probe: no record\n");
    return 1;
  }
  record->setLibraryName(request.library.c_str());
  record->setFunctionName(request.function.c_str());
  record->setCell(request.cellX, request.cellY);
  // The count is set before the slots are filled.
  record->setParameterCount(static_cast<unsigned int>(request.parameters.size()));
  for (unsigned int k = 0; k < request.parameters.size(); ++k) {
    record->setParameter(k, request.parameters[k].value);
    record->setRangeText(k, request.parameters[k].limits.c_str());
    record->setLimitText(k, request.parameters[k].limits.c_str());
  }
  record->setClock(request.clock);

  // The outcome is read from the record alone. The tool returns 0 even when the function was not
  // found.
  run(*record);

  print("functionFound", record->getFunctionFound());
  print("capacitorsValid", record->getCapacitorsValid());
  print("CA", record->getCA());
  print("CB", record->getCB());
  print("CC", record->getCC());
  print("CD", record->getCD());
  print("CI", record->getCI());
  // Goes by the number of parameters asked for and not by the record's own count, so each one is
  // printed whatever the run did to that count. The value is printed to 17 digits, the texts as
  // the library left them.
  for (unsigned int k = 0; k < request.parameters.size(); ++k) {
    std::string index = std::to_string(k);
    print(("parameter" + index).c_str(), ravelin::tools::formatValue(record->getParameter(k)));
    print("adjusted" + index, record->getAdjusted(k));
    print(("range" + index).c_str(), record->getRangeText(k));
    print(("value" + index).c_str(), record->getValueText(k));
  }
  print("resultCount", record->getResultCount());
  for (int k = 0; k < record->getResultCount(); ++k) {
    print(("result" + std::to_string(k)).c_str(),
          record->getResultLine(static_cast<unsigned int>(k)));
  }
  // The record was created inside the library, so it is handed back through its own release and
  // not deleted here.
  record->release();
  return 0;
}
