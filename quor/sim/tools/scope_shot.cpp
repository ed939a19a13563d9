// scope_shot: draws the oscilloscope's display with four synthetic channels and writes it as a
// PNG picture, to look at the traces, the grid and the colours without running a simulation.
//
//   scope_shot OUT.png
//
// CH1 carries a sine, CH2 a square, CH3 a triangle and CH4 a sawtooth, 1 ms each at the default
// sample step, each at its own position so that the four stay apart. The display is the
// window's default 401 x 321 with Grid on, at the time per division that shows the whole record.
// A wrong command line gives 2; a picture that cannot be written gives a message and 1.

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>

#include "platform/saveFile.h"
#include "quor/sim/ScopeDisplay.h"
#include "quor/sim/scope/ScopeModel.h"

namespace {

constexpr int Samples = 2000;  // 1 ms at 0.0005 ms

// The channel's wave at 0.6 V peak; phase counts periods.
double wave(int channel, double phase) {
  const double fraction = phase - std::floor(phase);
  switch (channel) {
    case 1:
      return 0.6 * std::sin(2.0 * std::numbers::pi * fraction);
    case 2:
      return fraction < 0.5 ? 0.6 : -0.6;
    case 3:
      return 0.6 * (fraction < 0.5 ? 4.0 * fraction - 1.0 : 3.0 - 4.0 * fraction);
    default:
      return 0.6 * (2.0 * fraction - 1.0);
  }
}

struct ChannelSetup {
  double periods;  // over the record
  int position;    // 11.4 pixels each at the default size
};
constexpr ChannelSetup Setups[5] = {{0, 0}, {2, 9}, {4, 3}, {3, -3}, {5, -9}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]).empty()) {
    std::fprintf(stderr, "usage: scope_shot OUT.png\n");
    return 2;
  }
  const std::string out = argv[1];

  quor::scope::ScopeModel model;
  for (int c = 1; c <= 4; ++c) {
    quor::scope::ScopeChannelState& state = model.channel(c);
    state.enabled = true;
    state.pressed = true;
    state.position = Setups[c].position;
    for (int i = 0; i < Samples; ++i)
      model.addScopeSample(c, wave(c, Setups[c].periods * i / Samples));
  }
  model.recomputeScales();
  model.recomputeTimeAxis();
  model.setTimeIndex(model.timeIndexMaximum());
  model.recomputeTimeAxis();
  quor::ScopeDisplay display(model);
  display.redraw();

  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(display.image())) {
    std::fprintf(stderr, "scope_shot: cannot encode the picture: %s\n",
                 writer.errorString().toStdString().c_str());
    return 1;
  }
  std::string error;
  if (!platform::saveFile(out, std::string_view(png.constData(), png.size()), &error)) {
    std::fprintf(stderr, "scope_shot: cannot write %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
