/*
 * Starts the application and returns 1 if it cannot initialise.
 */
#include "sievra/app/CKW20App.h"

int main(int argc, char* argv[]) {
  sievra::CKW20App app(argc, argv);
  if (!app.initInstance()) return 1;
  return app.exec();
}
