#include "platform/sound.h"
#include "platform/sound/canberraSoundPlayer.h"
#include "quor/app/CQuorApp.h"

int main(int argc, char* argv[]) {
  quor::CQuorApp app(argc, argv);
  platform::sound::CanberraSoundPlayer sounds;
  platform::ScopedSoundPlayer soundGuard(sounds);
  if (!app.initInstance()) return 1;
  return app.exec();
}
