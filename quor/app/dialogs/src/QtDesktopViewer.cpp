/*
 * Opens a local file through the desktop and returns whether that succeeded.
 */
#include "quor/app/dialogs/QtDesktopViewer.h"

#include <QDesktopServices>
#include <QUrl>

namespace quor {

bool QtDesktopViewer::open(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace quor
