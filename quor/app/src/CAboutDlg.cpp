/*
 * Draws the program's icon in code and shows it with the name and version in the About box.
 */
#include "quor/app/CAboutDlg.h"

#include <QIcon>
#include <QPainter>

#include "platform/qt/aboutBox.h"
#include "quor/model/circuit/programVersion.h"

namespace quor {

QIcon quorIcon() {
  // A chip: a dark body with pins on every side and a grid of cells.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(200, 200, 200));
  // Five pins a side, at 6, 11, 16, 21 and 26; the body filled afterwards covers their inner ends.
  for (int i = 6; i < 27; i += 5) {
    p.drawLine(i, 1, i, 4);
    p.drawLine(i, 27, i, 30);
    p.drawLine(1, i, 4, i);
    p.drawLine(27, i, 30, i);
  }
  p.fillRect(4, 4, 24, 24, QColor(20, 20, 60));
  p.setPen(QColor(0, 200, 255));
  for (int i = 8; i < 27; i += 6) {
    p.drawLine(i, 6, i, 25);
    p.drawLine(6, i, 25, i);
  }
  // The painter lets go of the pixmap before the icon takes its copy.
  p.end();
  return QIcon(pixmap);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Halvex"));
  platform::qt::layOutAboutBox(
      *this, quorIcon().pixmap(32, 32), QStringLiteral("Halvex"),
      QString::fromLatin1(QuorVersionText.data(), static_cast<qsizetype>(QuorVersionText.size())));
}

}  // namespace quor
