// The design file: written from the lists, read back by replaying the editing operations (place
// each module, draw each wire, click each I/O cell element), so every rule holds for a loaded
// design too. Both run on the fixed 768 x 537 geometry, so stored world points map to the same
// device points whatever the window.

#include "quor/chip/DesignFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/chipSettings.h"
#include "quor/chip/designFileChip.h"
#include "quor/chip/modes/PlaceMode.h"
#include "quor/chip/modes/WireMode.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/ConnectorIOCell.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"

namespace quor {
namespace {

constexpr std::size_t ReadBuffer = 256;
// Lines of one kind in the load-errors text; a full chip has fewer modules than this.
constexpr int MaxErrorLinesOfAKind = 32;
// Boxes one read may show; a full chip has fewer modules than this.
constexpr int MaxBoxesPerRead = 32;

// The leading fields of a line that convert, each taken by `parse`; how many did.
template <class T, class Parse>
int scanFields(std::string_view text, std::vector<T>& out, int count, Parse parse) {
  out.clear();
  for (int i = 0; i < count; ++i) {
    T value{};
    const std::size_t used = parse(text, value);
    if (used == 0) break;
    out.push_back(value);
    text.remove_prefix(used);
  }
  return static_cast<int>(out.size());
}

int scanInts(std::string_view text, std::vector<int>& out, int count) {
  return scanFields(text, out, count,
                    [](std::string_view t, int& v) { return platform::parseInt(t, v); });
}

std::string notLoaded(const std::string& library, const std::string& entry, bool versioned) {
  return "     " + library + "'s '" + entry + "' IPmodule was not loaded\r\n" +
         (versioned ? "\r\n" : "");
}

// The last lines of the load-errors text for a file that is no design at all, and for one whose
// end cuts a section, a record or a wire short.
constexpr const char* NoDesignText = "\r\nThe file holds no design.\r\n";
constexpr const char* EndsEarlyText =
    "\r\nThe file ends early: the rest of the design is missing.\r\n";

std::string skipWord(std::string_view text, std::string_view& rest) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  std::size_t end = text.find_first_of(" \t", start);
  if (end == std::string_view::npos) end = text.size();
  rest = text.substr(end);
  return std::string(text.substr(start, end - start));
}

// The boxes of one read. A module's file may ask a question (another version?) or report a
// damaged line each time a record names it, and a file can name modules without end: past a full
// chip's worth of boxes, questions are answered No (the module is then listed as not loaded) and
// reports go unshown.
class ReadBoxes : public platform::MessageSink {
 public:
  ReadBoxes() : outer_(platform::currentMessageSink()), installed_(*this) {}

  int show(const platform::MessageBox& box) override {
    if (shown_ < MaxBoxesPerRead) {
      ++shown_;
      return outer_.show(box);
    }
    return box.buttons == platform::MessageButtons::Ok ? platform::AnswerOk : platform::AnswerNo;
  }

 private:
  platform::MessageSink& outer_;
  platform::ScopedMessageSink installed_;
  int shown_ = 0;
};

}  // namespace

// The lines of a design file, one at a time, with one line of look-back: a record that ends early
// hands its keyword line back, so that nothing after it is lost. Overlong lines are skipped with
// a note in the error text. A file larger than any design is read no further than the bound.
//
// The error text is for one dialog: of each kind of line only the first few are kept, and the
// rest are counted in a line "...and N more lines like it" after the last one kept.
struct DesignFiles::CktReader {
  enum Kind { NotLoaded, Overlong, KindCount };

  platform::LineReader& in;
  std::string& errors;
  int lineNumber = 0;
  std::optional<std::string> pushedBack;
  // What the chip detection read ahead, served before the rest of the file.
  std::vector<platform::TextLine> ahead{};
  std::size_t aheadNext = 0;
  // Whether the file has ended, whether it held any keyword, and the last keyword it held: a
  // file the program wrote ends with the END: of its SETTINGS: section.
  bool atEnd = false;
  bool sawKeyword = false;
  std::string lastKeyword{};
  bool tooLarge = false;
  struct Capped {
    int kept = 0;
    int more = 0;
    std::size_t end = 0;  // where the last line kept ends in the text
  };
  std::array<Capped, KindCount> capped{};

  bool nextChunk(platform::TextLine& chunk) {
    if (aheadNext < ahead.size()) {
      chunk = std::move(ahead[aheadNext++]);
      return true;
    }
    atEnd = !in.next(chunk);
    return !atEnd;
  }
  // The bound counts the bytes the file gave, those of a line being skipped too: one line
  // without an end may be the rest of the file.
  bool nextCounted(platform::TextLine& chunk) {
    if (tooLarge || !nextChunk(chunk)) return false;
    tooLarge = in.bytesRead() > MaxDesignFileSize;
    return !tooLarge;
  }
  bool next(std::string& line) {
    if (pushedBack) {
      line = std::move(*pushedBack);
      pushedBack.reset();
      return true;
    }
    platform::TextLine chunk;
    while (nextCounted(chunk)) {
      ++lineNumber;
      if (!chunk.overlong) {
        line = std::string(strippedDesignLine(chunk.text));
        if (isDesignKeyword(line)) {
          sawKeyword = true;
          lastKeyword = line;
        }
        return true;
      }
      while (chunk.overlong && nextCounted(chunk)) {
      }
      if (tooLarge) break;
      note(Overlong,
           platform::formatNumber("Line %d is too long and was skipped.\r\n", lineNumber));
    }
    return false;
  }
  void pushBack(std::string line) { pushedBack = std::move(line); }

  void note(Kind kind, const std::string& text) {
    Capped& c = capped[kind];
    if (c.kept == MaxErrorLinesOfAKind) {
      ++c.more;
      return;
    }
    errors += text;
    ++c.kept;
    c.end = errors.size();
  }
  // Puts each count after the last line of its kind, the later place first.
  void finish() {
    std::array<const Capped*, KindCount> order{};
    for (int k = 0; k < KindCount; ++k) order[k] = &capped[k];
    std::sort(order.begin(), order.end(),
              [](const Capped* a, const Capped* b) { return a->end > b->end; });
    for (const Capped* c : order) {
      if (c->more == 0) continue;
      errors.insert(c->end, platform::formatNumber("\u2026and %d more line%s like it\r\n", c->more,
                                                   c->more == 1 ? "" : "s"));
    }
  }
};

DesignFiles::DesignFiles(ChipParts& parts) : parts_(parts) {}

DesignFiles::~DesignFiles() = default;

void DesignFiles::refreshHitRectangles() {
  if (parts_.env.canvas() == nullptr) return;
  parts_.layout.buildIfNeeded();
  parts_.layout.drawIOCells();
  parts_.layout.drawGlobalWires();
  parts_.design.relayoutCircuits();
}

WorldSize DesignFiles::storedPinOffset(WorldSize offset, WorldPoint cellPosition) const {
  for (const auto& io : parts_.layout.ioCells()) {
    const auto* twin = dynamic_cast<const ConnectorIOCell*>(io.get());
    if (twin == nullptr || std::fabs(twin->getX() - cellPosition.x) > 0.01f ||
        std::fabs(twin->getY() - cellPosition.y) > 0.01f) {
      continue;
    }
    return twin->currentPinOffset(offset);
  }
  return offset;
}

// --- writing ---

int DesignFiles::writeCircuitFile(std::string& out) {
  {
    // Without a canvas nothing can have been placed or wired: the file is written all the same.
    std::optional<CCanvas::FixedClientSize> fixed;
    if (parts_.env.canvas() != nullptr) fixed.emplace(*parts_.env.canvas());
    refreshHitRectangles();
    const bool versioned = parts_.env.variant().versionedFiles;
    out += "DO NOT EDIT THIS FILE!\n";
    if (versioned) out += "VERSION: 0\n";
    for (const Circuit* c : parts_.design.circuits()) {
      out += versioned ? "IPMODULE:\n" : "MACRO:\n";
      // A module in hand is written where it stands, as the configuration data and the cell
      // usage take it, not where it floats.
      c->writeInstance(out, parts_.modes.standingPosition(*c));
      out += "END:\n";
    }
    if (!parts_.design.wires().empty()) {
      out += "WIRES:\n";
      for (const Wire* w : parts_.design.wires()) {
        auto line = [&](const PickedNode& end, WorldPoint point) {
          if (end.kind == NodeIOCell && end.ioCell != nullptr) {
            const IOCellBase& io = *end.ioCell;
            const DevicePoint pin = io.getPinPoint(end.port);
            const WorldPoint world = parts_.env.canvas()->deviceToWorld(pin.x, pin.y);
            const WorldSize offset =
                parts_.env.canvas()->aspectRestore(world.x - io.getX(), world.y - io.getY());
            out += platform::formatNumber("%f %f 1 %f %f\n", offset.width, offset.height, io.getX(),
                                          io.getY());
          } else {
            out += platform::formatNumber("%f %f 0 %f %f\n", point.x, point.y, 0.0, 0.0);
          }
        };
        line(w->getEndA(), w->getStart());
        line(w->getEndB(), w->getEnd());
      }
      out += "END:\n";
    }
    out += "VREF:\n";
    out +=
        platform::formatNumber("%d %d %d\n", parts_.env.settings().referenceCode,
                               parts_.env.settings().vrefEnable, parts_.env.settings().vmrEnable);
    out += "END:\n";
    out += "IOCELLS:\n";
    for (const auto& io : parts_.layout.ioCells()) {
      out += platform::formatNumber("%d %d\n", io->isStateAOn(), io->isStateBOn());
    }
    out += "END:\n";
    out += "SETTINGS:\n";
    const ChipSettingsRecord& s = parts_.env.settings();
    // The twins have no OUTCLK field.
    out += versioned ? platform::formatNumber("%d %d ", s.bias, s.outclk)
                     : platform::formatNumber("%d ", s.bias);
    out += platform::formatNumber("%d %d %d %d %f %f %f %f %f %d %d\n", s.dividers[0],
                                  s.dividers[1], s.dividers[2], s.dividers[3], s.masterClock,
                                  s.clocks[0], s.clocks[1], s.clocks[2], s.clocks[3],
                                  s.referenceCode, s.vrefEnable);
    out += "END:\n";
    parts_.env.ui().setModified(false);
  }
  // The rectangles hold for the view's geometry again; the fixed geometry drew over the picture,
  // so the view paints it anew.
  refreshHitRectangles();
  if (parts_.env.canvas() != nullptr) parts_.env.canvas()->redrawParent();
  return 1;
}

// --- reading ---

int DesignFiles::readCircuitFile(platform::LineReader& in) {
  if (parts_.env.canvas() == nullptr) return 0;
  const bool versioned = parts_.env.variant().versionedFiles;
  // A design of another chip is refused before anything changes: read into this model, its
  // modules would land on other cells and its settings in other fields, and the next save would
  // destroy it.
  std::vector<platform::TextLine> ahead{};
  const DesignChip written = readDesignFileChip(in, ahead);
  const DesignChip model = designChipOf(parts_.env.variant());
  if (written != DesignChip::Unknown && written != model) {
    if (!versioned) parts_.env.playSoundAndWait("quordata/Error.wav");
    parts_.env.ui().runLoadErrorsDialog(
        foreignDesignText(parts_.env.settings().pathName, written, model));
    parts_.env.ui().requestNewDocument();
    return 1;
  }
  std::string errors;
  bool versionAccepted = false;
  bool foreign = false;
  bool noDesign = false;
  bool tooLarge = false;
  {
    const CCanvas::FixedClientSize fixed(*parts_.env.canvas());
    refreshHitRectangles();
    parts_.modes.cancel();
    parts_.design.setLoading(true);
    const ReadBoxes boxes;
    CktReader reader{in, errors, 0, std::nullopt};
    reader.ahead = std::move(ahead);
    int failedWires = 0;
    std::string line;
    while (reader.next(line)) {
      if (isVersionLine(line) && !versioned) {
        // Beyond what the detection read, a VERSION line still marks a first-model file.
        errors += foreignDesignText(parts_.env.settings().pathName, DesignChip::RT73B15, model);
        foreign = true;
        break;
      }
      if (isVersionLine(line)) {
        std::string_view rest;
        skipWord(line, rest);
        int version = 0;
        platform::parseInt(rest, version);
        if (version > 0) {
          errors +=
              "'" + parts_.env.settings().pathName + "'\r\nis obsolete and cannot be loaded.\r\n";
          break;
        }
        versionAccepted = true;
      } else if (line == "MACRO:" || line == "IPMODULE:") {
        if (!readModuleRecord(reader)) break;
      } else if (line == "WIRES:") {
        failedWires += readWires(reader);
      } else if (line == "VREF:") {
        readVref(reader);
      } else if (line == "IOCELLS:") {
        readIOCells(reader);
      } else if (line == "SETTINGS:") {
        readSettingsLine(reader);
      }
    }
    parts_.modes.cancel();
    parts_.env.ui().setModified(false);
    reader.finish();
    tooLarge = reader.tooLarge;
    if (tooLarge) {
      errors += platform::formatNumber(
          "'%s'\r\nis larger than any design (more than %zu bytes) and cannot be loaded.\r\n",
          parts_.env.settings().pathName.c_str(), MaxDesignFileSize);
    }
    if (failedWires > 0) {
      errors += platform::formatNumber("\r\n%d wires could not be attached and were DELETED\r\n",
                                       failedWires);
    }
    noDesign = !tooLarge && !reader.sawKeyword;
    if (noDesign) {
      errors += NoDesignText;
    } else if (reader.atEnd && reader.lastKeyword != "END:") {
      errors += EndsEarlyText;
    }
    if (!errors.empty()) {
      if (!versioned) parts_.env.playSoundAndWait("quordata/Error.wav");
      parts_.env.ui().runLoadErrorsDialog(errors);
    }
    parts_.design.setLoading(false);
  }
  parts_.edits.paint();
  parts_.env.canvas()->redrawParent();
  if (versioned) parts_.env.playSound("quordata/bell.wav");
  // The program replaces this model only after the read has ended. A file that holds no design
  // is left too, so that a save cannot write a design over it.
  const bool refused =
      (versioned ? !errors.empty() && !versionAccepted : foreign || noDesign) || tooLarge;
  if (refused) parts_.env.ui().requestNewDocument();
  return 1;
}

bool DesignFiles::readModuleRecord(CktReader& reader) {
  std::string library;
  std::string entry;
  std::string versionLine;
  std::string positionLine;
  if (!reader.next(library) || !reader.next(entry) || !reader.next(versionLine)) return false;
  std::string_view rest;
  // The twins ask for version "1" whatever the line says.
  if (parts_.env.variant().versionedFiles && skipWord(versionLine, rest) != "macroversion") {
    parts_.env.showError("ERROR", "IPmodule version number missing from .ckt file.");
    return false;
  }
  std::string_view ignored;
  const std::string version = skipWord(rest, ignored);
  if (!reader.next(positionLine)) {
    reader.note(CktReader::NotLoaded,
                notLoaded(library, entry, parts_.env.variant().versionedFiles));
    return false;
  }
  std::vector<float> position;
  const int fields = scanFields(positionLine, position, 2, [](std::string_view t, float& v) {
    return platform::parseFloat(t, v);
  });
  if (fields < 2) {
    if (isDesignKeyword(positionLine)) reader.pushBack(positionLine);
    reader.note(CktReader::NotLoaded,
                notLoaded(library, entry, parts_.env.variant().versionedFiles));
    return true;
  }
  const std::string message = parts_.modes.place().beginPlaceIPmodule(library, entry, version);
  if (!message.empty() || parts_.design.temporaryCircuit() == nullptr) {
    // The first model tells why, before the line.
    reader.note(CktReader::NotLoaded,
                (parts_.env.variant().versionedFiles ? message : std::string()) +
                    notLoaded(library, entry, parts_.env.variant().versionedFiles));
    return true;
  }

  // The rest of the record: a line per used cell, the clocks and a line per parameter. A record
  // cut short by a keyword is not placed; the keyword is read on from.
  const int count = parts_.design.temporaryCircuit()->getUsedCellCount() + 1 +
                    parts_.design.temporaryCircuit()->getParamCount();
  std::string record;
  for (int i = 0; i < count; ++i) {
    std::string line;
    if (!reader.next(line) || isDesignKeyword(line)) {
      if (!line.empty() && isDesignKeyword(line)) reader.pushBack(line);
      parts_.modes.cancel();
      reader.note(CktReader::NotLoaded,
                  notLoaded(library, entry, parts_.env.variant().versionedFiles));
      return true;
    }
    record += line + "\n";
  }

  const DevicePoint p = parts_.env.canvas()->worldToDevice(position[0], position[1]);
  parts_.modes.setButtonDown(true);
  parts_.modes.setGrabOffset({});
  Circuit* placed = parts_.modes.place().drop(p.x, p.y);
  parts_.modes.cancel();
  if (placed == nullptr) {
    reader.note(CktReader::NotLoaded,
                notLoaded(library, entry, parts_.env.variant().versionedFiles));
    return true;
  }
  std::FILE* stream = fmemopen(record.data(), record.size(), "r");
  if (stream != nullptr) {
    platform::LineReader lines(stream, ReadBuffer);
    placed->readInstance(lines);
    std::fclose(stream);
  }
  parts_.design.layoutAndDrawCircuit(*placed, 3);
  return true;
}

int DesignFiles::readWires(CktReader& reader) {
  int failedWires = 0;
  std::string a;
  std::string b;
  while (reader.next(a) && a != "END:") {
    if (isDesignKeyword(a)) {
      reader.pushBack(a);
      break;
    }
    if (!reader.next(b)) {
      // The file ends inside a wire: that wire is lost.
      ++failedWires;
      break;
    }
    if (isDesignKeyword(b)) {
      reader.pushBack(b);
      break;
    }
    std::vector<float> fa;
    std::vector<float> fb;
    auto parseEnd = [](const std::string& text, std::vector<float>& f) {
      // x, y, the pin flag (an integer) and the I/O cell's position.
      std::string_view rest = text;
      f.clear();
      for (int i = 0; i < 5; ++i) {
        float v = 0.0f;
        std::size_t used = 0;
        if (i == 2) {
          int flag = 0;
          used = platform::parseInt(rest, flag);
          v = static_cast<float>(flag);
        } else {
          used = platform::parseFloat(rest, v);
        }
        if (used == 0) return false;
        f.push_back(v);
        rest.remove_prefix(used);
      }
      return true;
    };
    if (!parseEnd(a, fa) || !parseEnd(b, fb)) {
      ++failedWires;
      continue;
    }
    auto devicePoint = [&](const std::vector<float>& f) {
      WorldPoint p{f[0], f[1]};
      if (f[2] != 0.0f) {
        const WorldSize stored = storedPinOffset({f[0], f[1]}, {f[3], f[4]});
        const WorldSize offset = parts_.env.canvas()->aspectCorrect(stored.width, stored.height);
        p = {f[3] + offset.width, f[4] + offset.height};
      }
      return parts_.env.canvas()->worldToDevice(p.x, p.y);
    };
    const DevicePoint pa = devicePoint(fa);
    const DevicePoint pb = devicePoint(fb);
    parts_.modes.switchTo(parts_.modes.wire());
    parts_.modes.wire().LBDWireMode(pa.x, pa.y);
    if (parts_.modes.wire().LBUWireMode(pb.x, pb.y) == 0) ++failedWires;
    parts_.modes.cancel();
  }
  return failedWires;
}

void DesignFiles::readVref(CktReader& reader) {
  std::string line;
  if (!reader.next(line)) return;
  if (isDesignKeyword(line)) {
    reader.pushBack(line);
    return;
  }
  ChipSettingsRecord& settings = parts_.env.settings();
  std::vector<int> v;
  const int n = scanInts(line, v, 3);
  if (n > 0 && isValidReferenceCode(v[0])) settings.referenceCode = v[0];
  if (n > 1 && isValidEnable(v[1])) settings.vrefEnable = v[1];
  if (n > 2 && isValidEnable(v[2])) settings.vmrEnable = v[2];
  for (const auto& g : parts_.layout.globalWires()) {
    if (g->getShowLabel() == 0) continue;
    g->setLevelCode(settings.referenceCode);
    g->setCode2(settings.vrefEnable);
    g->setCode3(settings.vmrEnable);
    g->draw();
    break;
  }
}

void DesignFiles::readIOCells(CktReader& reader) {
  for (auto& io : parts_.layout.ioCells()) {
    std::string line;
    if (!reader.next(line)) return;
    if (line == "END:") return;
    if (isDesignKeyword(line)) {
      reader.pushBack(line);
      return;
    }
    std::vector<int> v;
    // A line that does not hold both states leaves its cell off.
    if (scanInts(line, v, 2) < 2) continue;
    auto click = [&](const DeviceRect& r) {
      parts_.picking.toggleIOCellElement((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1, 1);
    };
    if (v[0] != 0) click(io->getRectA());
    if (v[1] != 0) click(io->getRectB());
  }
}

void DesignFiles::readSettingsLine(CktReader& reader) {
  std::string line;
  if (!reader.next(line)) return;
  if (isDesignKeyword(line)) {
    reader.pushBack(line);
    return;
  }
  // Words 1, 2, 6-9 as integers, 10-14 as reals, 3 and 4 as integers; each that converts and
  // lies in its range is taken, the rest keep their values.
  ChipSettingsRecord& s = parts_.env.settings();
  std::string_view rest = line;
  auto nextInt = [&](int& target, bool (*valid)(std::int32_t)) {
    int v = 0;
    const std::size_t used = platform::parseInt(rest, v);
    if (used == 0) return false;
    rest.remove_prefix(used);
    if (valid(v)) target = v;
    return true;
  };
  auto nextFloat = [&](float& target) {
    float v = 0.0f;
    const std::size_t used = platform::parseFloat(rest, v);
    if (used == 0) return false;
    rest.remove_prefix(used);
    // The file holds six decimals: a frequency below a millionth of a kHz would be saved as 0,
    // which no reader takes.
    if (isValidMasterClock(v) && v >= 0.000001f) target = v;
    return true;
  };
  if (!nextInt(s.bias, isValidBias)) return;
  if (parts_.env.variant().versionedFiles && !nextInt(s.outclk, isValidOutclk)) return;
  for (int& d : s.dividers) {
    if (!nextInt(d, isValidDivider)) return;
  }
  if (!nextFloat(s.masterClock)) return;
  for (float& f : s.clocks) {
    if (!nextFloat(f)) return;
  }
  if (!nextInt(s.referenceCode, isValidReferenceCode)) return;
  nextInt(s.vrefEnable, isValidEnable);
}

}  // namespace quor
