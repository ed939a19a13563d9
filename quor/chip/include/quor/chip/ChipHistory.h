#pragma once
// The undo history of the first chip model: entries as data, each naming the object an edit added
// or removed (or the I/O cell element a click switched), grouped where one action made several.
// Undo and redo replay the ordinary editing operation on that very object, so the placement and
// connection rules hold for the replay too.

#include <vector>

#include "quor/chip/HistoryEntry.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

struct ChipParts;
class Circuit;
class Wire;
struct PickedNode;

class ChipHistory {
 public:
  explicit ChipHistory(ChipParts& parts);
  ~ChipHistory();
  ChipHistory(const ChipHistory&) = delete;
  ChipHistory& operator=(const ChipHistory&) = delete;

  const std::vector<HistoryEntry>& history() const { return history_; }
  const std::vector<HistoryEntry>& redoList() const { return redo_; }

  // Appends the entry with the loading flag and the open group, unless undo or redo runs, and
  // empties the redo list.
  void recordHistory(HistoryEntry entry);
  void clearRedo();
  void openGroup();
  void dropGroup();
  void closeGroup();
  // Whether an entry of either list names the object.
  bool names(const Circuit* circuit) const;
  bool names(const Wire* wire) const;

  // The undo and redo runs: the newest group of one list moves to the other.
  void undo();
  void redo();
  void applyHistoryEntry(HistoryEntry& entry);
  // The wire a redo puts back while it replays the wire path; null otherwise.
  Wire* replayWire() const { return replayWire_; }

  // Test door: moves the newest entry to the redo list as an undo does, without replaying it.
  void moveNewestToRedo();

 private:
  void replayHistory(std::vector<HistoryEntry>& from, std::vector<HistoryEntry>& to);
  // Puts the entry's module back through the place path, and its wire through the wire path.
  void replaceCircuit(Circuit& circuit);
  void replaceWire(Wire& wire);
  // Switches the entry's I/O cell elements again.
  void retoggle(const HistoryEntry& entry);
  // The device point at which the object a wire end names is picked now.
  DevicePoint endPoint(const PickedNode& end) const;

  ChipParts& parts_;
  std::vector<HistoryEntry> history_;
  std::vector<HistoryEntry> redo_;
  int groupCounter_ = 0;
  int groupFlag_ = 0;
  int busy_ = 0;
  Wire* replayWire_ = nullptr;
};

}  // namespace quor
