// The configuration image saved as a data file in one of its forms.

#include <optional>

#include "platform/fileDialogs.h"
#include "platform/paths.h"
#include "platform/saveFile.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipVariant.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/configFiles.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/FramePort.h"

namespace quor {

std::uint32_t ConfigOutput::askSRecordStartAddress(int width) {
  // Esc leaves the text at "0"; a text that is no hexadecimal number reads as 0.
  const std::string text = parts_.env.ui().runSRecordAddressDialog(width);
  std::uint32_t address = 0;
  if (!parseSRecordAddress(text, width, address, 0)) address = 0;
  return address;
}

void ConfigOutput::writeConfigFile(int code) {
  // A code that has no form ends here, before any dialog, sound or file.
  const ConfigFileForm* form = configFileForm(code);
  if (form == nullptr) return;
  // A variant without the file dialog saves under the default name, with start address 0 and no
  // question.
  if (!parts_.env.variant().configFileDialog) {
    writeConfigFileHere(*form);
    return;
  }
  const std::string design =
      parts_.env.settings().fileName.empty() ? "Untitled" : parts_.env.settings().fileName;
  const std::optional<std::string> path = platform::getSaveName(
      "All Files (*)", form->extension, defaultConfigFileName(design, form->suffix), true);
  // Without a path the function leaves before the image is built, so no file is touched.
  if (!path) return;
  parts_.env.playSoundAndWait("quordata/bell.wav");
  const std::vector<std::uint8_t> bytes = imageBytes(buildConfigImage());
  // The address is asked before anything is written, so that a failed save leaves the old file.
  const std::uint32_t address =
      form->addressWidth() != 0 ? askSRecordStartAddress(form->addressWidth()) : 0;
  // The content is formatted in full before saveFile is called. On failure the early return keeps
  // the "Written to" status from replacing the failure text.
  if (!platform::saveFile(*path, formatConfigFile(bytes, *form, address))) {
    parts_.env.showError("info",
                         "Cannot open file " + *path + " for Writing.  Nothing was written...");
    setStatusText("Configuration data write-to-file failed...");
    parts_.env.playSound("quordata/error.wav");
    return;
  }
  setStatusText("Written to: " + *path);
  parts_.env.playSound("quordata/bell.wav");
}

// Follows the steps writeConfigFile takes after its dialog, but the name comes from the design's
// file name and the form's suffix. The address is 0 even for a form with an address width, so the
// user is asked nothing.
void ConfigOutput::writeConfigFileHere(const ConfigFileForm& form) {
  parts_.env.playSoundAndWait("quordata/bell.wav");
  const std::vector<std::uint8_t> bytes = imageBytes(buildConfigImage());
  const std::string name = defaultConfigFileName(
      parts_.env.settings().fileName.empty() ? "Untitled" : parts_.env.settings().fileName,
      form.suffix);
  if (!platform::saveFile(name, formatConfigFile(bytes, form, 0))) {
    parts_.env.showError("info",
                         "Cannot open file " + name + " for Writing.  Nothing was written...");
    setStatusText("Configuration data write to file failed...");
    parts_.env.playSound("quordata/error.wav");
    return;
  }
  // saveFile got the bare name; the status adds the start directory, so "/work" and "a.dat" read
  // "Written to: /work/a.dat".
  setStatusText("Written to: " + platform::startDirectory() + "/" + name);
  parts_.env.playSound("quordata/bell.wav");
}

}  // namespace quor
