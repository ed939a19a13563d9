#include <QApplication>

#include "platform/qt/startup.h"
#include "platform/sound.h"
#include "platform/sound/canberraSoundPlayer.h"
#include "quor/app/QuorMainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  platform::qt::startUp();
  platform::sound::CanberraSoundPlayer sounds;
  platform::ScopedSoundPlayer soundGuard(sounds);

  quor::QuorMainWindow window;
  platform::qt::setMainWindow(&window);
  window.show();
  return app.exec();
}
