/*
 * Writes a configuration image as hex text, raw bytes or S-records. A form chosen by code gives
 * the kind, the file suffix and whether the bits of each byte are reversed. imageBytes turns hex
 * text into the bytes that formatConfigFile takes, and parseSRecordAddress checks a typed start
 * address against the size of the image before it is used.
 */
#include "quor/chip/configFiles.h"

#include <algorithm>
#include <array>

#include "quor/chip/chipShared.h"

namespace quor {
namespace {

// configFileForm indexes this by code minus 5, so the order of the rows is part of the meaning of
// codes 5 to 12.
constexpr std::array<ConfigFileForm, 8> Forms{{
    {".ahf", "ahf", ConfigFileKind::HexText, false},
    {"-r.ahf", "ahf", ConfigFileKind::HexText, true},
    {".ms1", "ms1", ConfigFileKind::S1, false},
    {"-r.ms1", "ms1", ConfigFileKind::S1, true},
    {".ms2", "ms2", ConfigFileKind::S2, false},
    {"-r.ms2", "ms2", ConfigFileKind::S2, true},
    {".bin", "bin", ConfigFileKind::Binary, false},
    {"-r.bin", "bin", ConfigFileKind::Binary, true},
}};

void appendHex(std::string& out, std::uint32_t value, int digits) {
  static const char Digits[] = "0123456789ABCDEF";
  for (int d = digits - 1; d >= 0; --d) out += Digits[(value >> (4 * d)) & 15];
}

std::string sRecords(std::span<const std::uint8_t> bytes, int width, std::uint32_t address) {
  const int perLine = width == 2 ? 16 : 32;
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += perLine) {
    const int n = static_cast<int>(std::min<std::size_t>(perLine, bytes.size() - at));
    // The count covers the address, the data and the checksum byte, but not the type or the count
    // itself.
    const int count = n + width + 1;
    out += width == 2 ? "S1" : "S2";
    appendHex(out, count, 2);
    appendHex(out, address, 2 * width);
    unsigned sum = count;
    for (int k = 0; k < width; ++k) sum += (address >> (8 * k)) & 0xFF;
    for (int k = 0; k < n; ++k) {
      appendHex(out, bytes[at + k], 2);
      sum += bytes[at + k];
    }
    // The checksum is the complement of the low byte of the sum of count, address and data. One
    // byte FF at address 0 in S1 form has count 4 and sum 103 hex, so the line is S1040000FFFC.
    appendHex(out, 0xFF - (sum & 0xFF), 2);
    out += "\r\n";
    address += n;
  }
  out += "S9030000FC\r\n";
  return out;
}

}  // namespace

int ConfigFileForm::addressWidth() const {
  return kind == ConfigFileKind::S1 ? 2 : kind == ConfigFileKind::S2 ? 3 : 0;
}

const ConfigFileForm* configFileForm(int code) {
  return code >= 5 && code <= 12 ? &Forms[code - 5] : nullptr;
}

std::vector<std::uint8_t> imageBytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  // Two digits make one byte, the high one first; a last digit without a partner is dropped.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    bytes.push_back(
        static_cast<std::uint8_t>(16 * hexDigitValue(text[i]) + hexDigitValue(text[i + 1])));
  }
  return bytes;
}

std::string formatConfigFile(std::span<const std::uint8_t> image, const ConfigFileForm& form,
                             std::uint32_t address) {
  // Works on a copy, so reversing the bits leaves the caller's image as it was.
  std::vector<std::uint8_t> bytes(image.begin(), image.end());
  if (form.reversed) {
    for (std::uint8_t& b : bytes) b = reverseBits(b);
  }
  std::string out;
  switch (form.kind) {
    case ConfigFileKind::HexText:
      for (std::uint8_t b : bytes) {
        appendHex(out, b, 2);
        out += "\r\n";
      }
      break;
    case ConfigFileKind::Binary:
      out.assign(bytes.begin(), bytes.end());
      break;
    case ConfigFileKind::S1:
    case ConfigFileKind::S2:
      out = sRecords(bytes, form.addressWidth(), address);
      break;
  }
  return out;
}

std::string defaultConfigFileName(const std::string& fileName, const std::string& suffix) {
  std::string name = fileName;
  // The size test keeps a file named just ".ckt" from being cut to an empty name.
  if (name.size() > 4 && name.ends_with(".ckt")) name.resize(name.size() - 4);
  return name + suffix;
}

bool parseSRecordAddress(const std::string& text, int width, std::uint32_t& address,
                         int imageSize) {
  // Six hex digits are at most 24 bits, so the sum below cannot overflow its 32-bit value.
  if (text.empty() || text.size() > 6) return false;
  std::uint32_t value = 0;
  for (char c : text) {
    const int digit = hexDigitValue(c);
    if (digit > 15) return false;
    value = 16 * value + digit;
  }
  // For width 2 the limit is 10000 hex: an image of 874 bytes fits at FC95, while at FC96 the sum
  // equals the limit and is refused.
  const std::uint64_t limit = std::uint64_t{1} << (8 * width);
  // The largest address leaves the last byte one short of the limit (FC95 for S1), as the
  // dialog's texts say.
  if (value + static_cast<std::uint64_t>(imageSize) >= limit) return false;
  // Written only on success; a refused text leaves the caller's address alone.
  address = value;
  return true;
}

}  // namespace quor
