// The first chip model's serial download and the two dialogs that set it up.

#include <unistd.h>

#include "platform/SerialPort.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/SerialDownload.h"
#include "quor/chip/chipSettings.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"

namespace quor {
namespace {

// The wait cursor for the length of the download, the previous one again on every way out.
class WaitCursor {
 public:
  explicit WaitCursor(CCanvas* canvas) : canvas_(canvas) {
    if (canvas_ != nullptr) previous_ = canvas_->setCursorShape(CursorShape::Wait);
  }
  ~WaitCursor() {
    if (canvas_ != nullptr) canvas_->setCursorShape(previous_);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  CCanvas* canvas_;
  CursorShape previous_ = CursorShape::Arrow;
};

}  // namespace

void QXCA217::downloadConfig(int target) {
  const WaitCursor cursor(canvas_);
  playSound("quordata/bell.wav");
  const std::string image = buildConfigImage();
  DownloadEnvironment env;
  env.open = [this](int port) -> std::unique_ptr<platform::SerialPort> {
    if (!isValidPort(port)) return nullptr;
    const std::string device = platform::resolveComPort(port, iniPath_);
    return downloadHooks_.open ? downloadHooks_.open(device) : platform::openSerialPort(device);
  };
  env.sleep = [this](int ms) {
    if (downloadHooks_.sleep) {
      downloadHooks_.sleep(ms);
    } else {
      ::usleep(static_cast<useconds_t>(ms) * 1000);
    }
  };
  env.timeScale = downloadHooks_.timeScale;
  env.message = [this](const std::string& text) { showError("info", text); };
  env.sound = [this](const std::string& name) { playSound(name); };
  SerialDownload(*variant_->download, env).run(image, settings_.port, target, settings_.baud);
}

void QXCA217::serialPortDialog() {
  const SerialPortResult r = ui_->runSerialPortDialog(settings_.port - 1);
  // A selection outside COM1-COM8 keeps the port.
  if (r.ok && isValidPort(r.index + 1)) settings_.port = r.index + 1;
  saveSettings(1);
}

void QXCA217::preferencesDialog() {
  const SoundResult r = ui_->runSoundDialog(settings_.sound);
  if (r.ok) settings_.sound = r.soundOn != 0 ? 1 : 0;
  saveSettings(1);
}

}  // namespace quor
