/*
 * Picks a font whose columns line up, checking the system's fixed font by measurement before
 * falling back to a named one.
 */
#include "sievra/app/fixedPitchFont.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace sievra {

bool hasEqualAsciiAdvances(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QLatin1Char(' '));
  for (char c = '!'; c <= '~'; ++c) {
    if (metrics.horizontalAdvance(QLatin1Char(c)) != width) return false;
  }
  // A font that measures zero throughout is equal but useless.
  return width > 0;
}

QFont fixedPitchFont() {
  QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (hasEqualAsciiAdvances(system)) return system;
  QFont fallback(QStringLiteral("DejaVu Sans Mono"));
  fallback.setStyleHint(QFont::TypeWriter);
  // A font sized in pixels reports a point size of -1, which must not be copied.
  if (system.pointSizeF() > 0) fallback.setPointSizeF(system.pointSizeF());
  return fallback;
}

}  // namespace sievra
