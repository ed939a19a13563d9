#pragma once
// The designer's help: its own pages, shown in a browser window of their own. A Help button asks
// for its topic, Help Topics for the index. Tests record the requests instead.

#include <functional>

class QWidget;

namespace quor {

class HelpPort {
 public:
  static constexpr int Index = 0;

  // Shows qrc:/quor/help/topic<topic>.html (index.html for Index).
  static void showTopic(int topic, QWidget* parent = nullptr);
  // While set, requests go to the recorder and no window opens.
  static void setRecorder(std::function<void(int topic)> recorder);
};

}  // namespace quor
