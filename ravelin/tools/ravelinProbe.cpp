// ravelin_probe: runs one calculation through libravelin.so, filling the record the way the
// designer does, and prints the record afterwards as key=value lines.
//
//   ravelin_probe --function NAME [--library L] --cell X Y --clock HZ
//                 [--param VALUE LIMITTEXT]...

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "ravelin/ravelin.h"
#include "ravelinLibrary.h"

namespace {

struct Parameter {
  double value = 0.0;
  std::string limits;
};

struct Request {
  std::string function;
  std::string library;
  int cellX = 0;
  int cellY = 0;
  double clock = 0.0;
  std::vector<Parameter> parameters;
};

[[noreturn]] void usage(const char* problem) {
  std::fprintf(stderr,
               "ravelin_probe: %s\nusage: ravelin_probe --function NAME [--library L] --cell X Y "
               "--clock HZ [--param VALUE LIMITTEXT]...\n",
               problem);
  std::exit(64);
}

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

Request parseArguments(int argc, char** argv) {
  Request request;
  bool haveFunction = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    auto need = [&](int count) {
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
  if (!haveFunction) usage("--function is required");
  return request;
}

void print(const char* key, const std::string& value) {
  std::printf("%s=%s\n", key, value.c_str());
}

void print(const std::string& key, int value) { std::printf("%s=%d\n", key.c_str(), value); }

}  // namespace

int main(int argc, char** argv) {
  Request request = parseArguments(argc, argv);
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
  record->setParameterCount(static_cast<unsigned int>(request.parameters.size()));
  for (unsigned int k = 0; k < request.parameters.size(); ++k) {
    record->setParameter(k, request.parameters[k].value);
    record->setRangeText(k, request.parameters[k].limits.c_str());
    record->setLimitText(k, request.parameters[k].limits.c_str());
  }
  record->setClock(request.clock);

  run(*record);

  print("functionFound", record->getFunctionFound());
  print("capacitorsValid", record->getCapacitorsValid());
  print("CA", record->getCA());
  print("CB", record->getCB());
  print("CC", record->getCC());
  print("CD", record->getCD());
  print("CI", record->getCI());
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
  record->release();
  return 0;
}
