/*
 * Fills an About box: the style supplies both the information icon and its pixel size, and a
 * shared helper places icon, name and version.
 */
#include "sievra/app/CAboutDlg.h"

#include <QStyle>

#include "platform/qt/aboutBox.h"

namespace sievra {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Sievra"));
  int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  platform::qt::layOutAboutBox(
      *this, style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size),
      QStringLiteral("Sievra"), QString::fromLatin1(SievraVersion));
}

}  // namespace sievra
