#pragma once
// The call both programs make right after constructing their QApplication: numbers go back to the
// C locale (Qt set the process locale from the environment, which would turn "3.5" into "3,5" in
// every printf and scanf), and message boxes and file dialogs go to Qt.

#include <cstdint>

class QWidget;

namespace platform::qt {

void startUp();

// The main window that owns boxes addressed to MessageOwner::mainWindow().
void setMainWindow(QWidget* window);

// The owner token of a widget, for MessageOwner::of().
std::uintptr_t ownerToken(const QWidget* widget);

}  // namespace platform::qt
