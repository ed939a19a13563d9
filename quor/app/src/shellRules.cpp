#include "quor/app/shellRules.h"

namespace quor {
namespace {

constexpr const char* ChipTypeNames[] = {"RT73B15", "QXCA384", "QXCA459"};
constexpr std::string_view TitleSuffix = " - Halvex";

}  // namespace

int chipTypeIndexOf(std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == ChipTypeNames[i]) return i;
  return 0;
}

const char* chipTypeName(int index) {
  return index >= 0 && index < 3 ? ChipTypeNames[index] : ChipTypeNames[0];
}

float zoomedIn(float zoom) { return zoom * 1.25f; }

float zoomedOut(float zoom) { return zoom * 0.8f; }

std::string titleText(std::string_view name, std::string_view currentTitle) {
  std::string_view base = name;
  if (base.empty()) {
    base = currentTitle;
    for (int i = 0; i < 2; ++i)
      if (base.ends_with(TitleSuffix)) base.remove_suffix(TitleSuffix.size());
  }
  const std::size_t slash = base.find_last_of("/\\");
  if (slash != std::string_view::npos) base.remove_prefix(slash + 1);
  return std::string(base);
}

std::string frameTitle(std::string_view titleText) {
  return std::string(titleText) + std::string(TitleSuffix);
}

std::vector<TextPlacement> placeTexts(const std::vector<int>& lineCounts) {
  std::vector<TextPlacement> placements;
  int page = FirstTextPage;
  int row = 0;
  for (int lines : lineCounts) {
    if (row > 0 && lines <= LinesPerPage && row + lines > LinesPerPage) {
      ++page;
      row = 0;
    }
    placements.push_back({page, row, lines});
    const int end = row + lines;
    page += end / LinesPerPage;
    row = end % LinesPerPage;
  }
  return placements;
}

int lastPrintedPage(const std::vector<TextPlacement>& placements) {
  int last = 1;
  for (const TextPlacement& p : placements)
    if (p.lines > 0 && p.lastPage() > last) last = p.lastPage();
  return last;
}

std::vector<std::string> printedLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view piece = text.substr(0, end);
    if (!piece.empty()) lines.emplace_back(piece);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace quor
