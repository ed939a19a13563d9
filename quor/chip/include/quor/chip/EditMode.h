#pragma once
// One editing mode of a chip model: what a press, a pointer move, a release, a right click and a
// key do while it is the dispatcher's current mode, the status prompt it shows, and what entering
// it sets up. A handler says whether it took the event; the default takes nothing. A mode that is
// done asks the dispatcher to leave it rather than setting another mode up itself. A cancel is
// the dispatcher's: it ends every mode in one fixed order, the ones not current too (a held
// module, a pending wire, delete mode, the drags). Points are device points of the view.

#include "quor/chip/ChipParts.h"

namespace quor {

class EditMode {
 public:
  explicit EditMode(ChipParts& parts) : parts_(parts) {}
  virtual ~EditMode() = default;
  EditMode(const EditMode&) = delete;
  EditMode& operator=(const EditMode&) = delete;

  // Entering shows the mode's prompt and cursor where it has them; leaving undoes nothing of it.
  virtual void enter() {}
  virtual void exit() {}
  virtual bool press(int /*x*/, int /*y*/) { return false; }
  virtual bool move(int /*x*/, int /*y*/) { return false; }
  virtual bool release(int /*x*/, int /*y*/) { return false; }
  virtual bool rightClick(int /*x*/, int /*y*/) { return false; }
  virtual bool key(int /*character*/) { return false; }
  // The status prompt while the mode is current.
  virtual const char* prompt() const;

 protected:
  ChipParts& parts_;
};

}  // namespace quor
