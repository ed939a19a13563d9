#pragma once
// While a simulation run holds the thread, its pump still processes the event queue. This filter
// sifts what it finds: paints, timers and queued calls run; Esc asks the run to stop; every other
// piece of input (mouse, wheel, keys, shortcuts, context menus, drops, window closes) is dropped,
// so that nothing edits, opens or closes the design under the run. A modal window that the run
// opened (a message box, the Text Display) gets everything. Installed for the object's lifetime.

#include <QObject>
#include <functional>

namespace quor {

class RunInputFilter : public QObject {
 public:
  explicit RunInputFilter(std::function<void()> onEscape);
  ~RunInputFilter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onEscape_;
};

}  // namespace quor
