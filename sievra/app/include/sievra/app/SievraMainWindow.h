#pragma once
// The filter designer's main window.

#include <QMainWindow>

namespace sievra {

class SievraMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit SievraMainWindow(QWidget* parent = nullptr);
};

}  // namespace sievra
