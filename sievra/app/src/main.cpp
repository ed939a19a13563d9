#include <QApplication>

#include "platform/qt/startup.h"
#include "sievra/app/SievraMainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  platform::qt::startUp();
  sievra::SievraMainWindow window;
  platform::qt::setMainWindow(&window);
  window.show();
  return app.exec();
}
