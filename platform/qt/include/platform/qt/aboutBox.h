#pragma once
// The layout both programs' About boxes share: the icon, beside it the product name over the
// version line, and OK below; at least as wide as the caption, which is set first.

class QDialog;
class QPixmap;
class QString;

namespace platform::qt {

void layOutAboutBox(QDialog& dialog, const QPixmap& icon, const QString& name,
                    const QString& version);

}  // namespace platform::qt
