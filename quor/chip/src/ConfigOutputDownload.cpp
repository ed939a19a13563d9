// The configuration image sent over the serial line to the chip or its evaluation board.

#include <unistd.h>

#include "platform/SerialPort.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipVariant.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/SerialDownload.h"
#include "quor/chip/chipSettings.h"
#include "quor/model/canvas/CCanvas.h"

namespace quor {
namespace {

// The wait cursor for the length of the download, the previous one again on every way out.
class WaitCursor {
 public:
  explicit WaitCursor(CCanvas* canvas) : canvas_(canvas) {
    // Without a canvas neither the constructor nor the destructor does anything, and previous_
    // keeps its initial value unread.
    if (canvas_ != nullptr) previous_ = canvas_->setCursorShape(CursorShape::Wait);
  }
  ~WaitCursor() {
    if (canvas_ != nullptr) canvas_->setCursorShape(previous_);
  }
  // A copy would put the previous shape back a second time when it is destroyed, perhaps in the
  // middle of the download.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  CCanvas* canvas_;
  CursorShape previous_ = CursorShape::Arrow;
};

}  // namespace

void ConfigOutput::downloadConfig(int target) {
  // The object has a name so that it lives to the end of the function; an unnamed temporary would
  // restore the cursor at once, before the image is built.
  const WaitCursor cursor(parts_.env.canvas());
  parts_.env.playSound("quordata/bell.wav");
  const std::string image = buildConfigImage();
  DownloadEnvironment env;
  env.open = [this](int port) -> std::unique_ptr<platform::SerialPort> {
    // A port number that is not valid gives a null port before any device name is resolved or the
    // open hook is called.
    if (!isValidPort(port)) return nullptr;
    const std::string device = platform::resolveComPort(port, parts_.env.iniPath());
    return downloadHooks_.open ? downloadHooks_.open(device) : platform::openSerialPort(device);
  };
  // usleep counts microseconds, so a wait of 20 ms becomes 20 * 1000 = 20000. An installed hook
  // replaces the real wait entirely.
  env.sleep = [this](int ms) {
    if (downloadHooks_.sleep) {
      downloadHooks_.sleep(ms);
    } else {
      ::usleep(static_cast<useconds_t>(ms) * 1000);
    }
  };
  env.timeScale = downloadHooks_.timeScale;
  env.message = [this](const std::string& text) { parts_.env.showError("info", text); };
  env.sound = [this](const std::string& name) { parts_.env.playSound(name); };
  SerialDownload(*parts_.env.variant().download, env)
      .run(image, parts_.env.settings().port, target, parts_.env.settings().baud);
}

}  // namespace quor
