// chip_render: the chip of a start directory, as the designer paints it, in a PNG.
//
//   chip_render <start directory> <out.png> [--place LIBRARY ENTRY]
//
// A 768 x 537 view on black at zoom 1 with a new design; --place starts placing the library entry,
// which is then held at the centre. The exit code is 1 when a message box came up or the file
// could not be written, 2 on a wrong command line.

#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/messages.h"
#include "quor/chip/testing/HeadlessChip.h"
#include "quor/model/testing/CountingMessageSink.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: chip_render <start directory> <out.png> [--place LIBRARY ENTRY]\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3 && !(argc == 6 && std::strcmp(argv[3], "--place") == 0)) return usage();
  const std::string start = argv[1];
  const std::string output = argv[2];

  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  quor::testing::CountingMessageSink sink("chip_render");
  platform::ScopedMessageSink sinkGuard(sink);

  quor::testing::HeadlessChip headless(start);
  quor::QXCA217* chip = headless.chip.get();
  quor::testing::FakeCanvasHost& host = headless.host;
  if (argc == 6) {
    const std::string message = chip->beginPlaceIPmodule(argv[4], argv[5], "");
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
