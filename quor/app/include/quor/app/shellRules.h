#pragma once
// The designer shell's rules that need no window: chip type names, zoom steps, the window title
// and how the IPmodule texts of a printout fall onto pages.

#include <string>
#include <string_view>
#include <vector>

namespace quor {

inline constexpr const char* AppTitle = "Halvex";
inline constexpr const char* UntitledName = "Untitled";

// [Device] ChipType of quor.ini: "RT73B15" 0, "QXCA384" 1, "QXCA459" 2, exactly as written; any
// other text (another case included) is 0.
int chipTypeIndexOf(std::string_view name);
const char* chipTypeName(int index);

// One step of Zoom In and Zoom Out, in float; the canvas clamps the result.
float zoomedIn(float zoom);
float zoomedOut(float zoom);

// The file-name part of the title: the name given, or, for an empty name, the current title with
// at most two trailing " - Halvex" taken off; either way only what follows the last '/' or '\'.
std::string titleText(std::string_view name, std::string_view currentTitle);
std::string frameTitle(std::string_view titleText);

// Printed IPmodule texts: page 1 holds the drawing, texts follow from page 2 at 58 lines a page,
// in order. A text that does not fit in what is left of a page starts the next one; one longer
// than a page starts where it is and goes on over the following pages.
inline constexpr int LinesPerPage = 58;
inline constexpr int FirstTextPage = 2;

struct TextPlacement {
  int firstPage = FirstTextPage;
  int firstRow = 0;  // the row of its first line on that page
  int lines = 0;
  int lastPage() const {
    return firstPage + (firstRow + (lines > 0 ? lines - 1 : 0)) / LinesPerPage;
  }
  bool operator==(const TextPlacement&) const = default;
};

std::vector<TextPlacement> placeTexts(const std::vector<int>& lineCounts);
// The last page used; 1 without texts.
int lastPrintedPage(const std::vector<TextPlacement>& placements);

// The lines of a text as they print: the pieces between line feeds, empty ones left out.
std::vector<std::string> printedLines(std::string_view text);

}  // namespace quor
