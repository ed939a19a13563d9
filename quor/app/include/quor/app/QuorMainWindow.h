#pragma once
// The designer's main window: menu bar, status bar and the chip drawing area.

#include <QMainWindow>

namespace quor {

class QuorMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit QuorMainWindow(QWidget* parent = nullptr);
};

}  // namespace quor
