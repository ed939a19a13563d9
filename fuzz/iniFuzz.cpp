// Settings files: any bytes as an ini file are read, then a value is written into them and must
// read back as written.

#include <string>

#include "fuzzSupport.h"
#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::boxes();
  const std::string_view text = fuzz::asText(data, size);
  const std::string path = fuzz::writeScratchFile("fuzz.ini", text);
  platform::readProfileString("Libraries", "LibraryPath", "ERROR", 256, path);
  platform::readProfileInt("Ports", "COM1", -1, path);
  platform::readProfileString("", "", "", 0, path);

  // A value made of the input's letters and digits, which the file keeps exactly.
  std::string value;
  for (char c : text) {
    if (value.size() >= 32) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) value += c;
  }
  if (!platform::writeProfileString("Fuzz Section", "Fuzz Key", value, path)) {
    fuzz::fail("the write failed");
  }
  const std::string read = platform::readProfileString("Fuzz Section", "Fuzz Key", "", 256, path);
  if (read != value) fuzz::fail("wrote \"" + value + "\", read \"" + read + "\"");
  return 0;
}
