// chip_render: the chip of a start directory, as the designer paints it, in a PNG.
//
//   chip_render [--chip RT73B15|QXCA217|QXCA384|QXCA459] <start directory> <out.png>
//               [--place LIBRARY ENTRY]
//
// The RT73B15's chip model (also named QXCA217) unless --chip names another, on a 768 x 537 view on
// black at zoom 1 with a new design; --place starts placing the library entry, which is then held
// at the centre. The exit code is 1 when a message box came up or the file could not be written, 2
// on a wrong command line.

#include <QImage>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "quor/chip/newChipModel.h"
#include "quor/chip/testing/HeadlessApplication.h"
#include "quor/chip/testing/HeadlessChip.h"
#include "quor/model/testing/CountingMessageSink.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: chip_render [--chip RT73B15|QXCA217|QXCA384|QXCA459] <start directory> "
               "<out.png> "
               "[--place LIBRARY ENTRY]\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string model = "RT73B15";
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--chip") == 0 && i + 1 < argc) {
      model = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  const quor::ChipModelFactory make = quor::chipModelFactory(model);
  if (!make) return usage();
  if (args.size() != 2 && !(args.size() == 5 && args[2] == "--place")) return usage();
  const std::string start = args[0];
  const std::string output = args[1];

  const quor::testing::HeadlessApplication app(argc, argv);
  quor::testing::CountingMessageSink sink("chip_render");
  platform::ScopedMessageSink sinkGuard(sink);

  quor::testing::HeadlessChip headless(start, make);
  quor::ChipModel* chip = headless.chip.get();
  quor::testing::FakeCanvasHost& host = headless.host;
  if (args.size() == 5) {
    const std::string message = chip->beginPlaceIPmodule(args[3], args[4], "");
    if (!message.empty()) std::fprintf(stderr, "chip_render: %s", message.c_str());
    host.backBuffer().fill(Qt::black);
    chip->drawChip();
  }

  if (!host.backBuffer().save(QString::fromStdString(output), "PNG")) {
    std::fprintf(stderr, "chip_render: cannot write %s\n", output.c_str());
    return 1;
  }
  return sink.count() == 0 ? 0 : 1;
}
