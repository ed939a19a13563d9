#pragma once
// The face for text whose columns must line up (the module list and its printout).

#include <QFont>

namespace sievra {

// The system's fixed face when its ASCII characters really all advance alike, otherwise DejaVu
// Sans Mono at the same size. Some monospaced faces do not say they are, and a face the system
// calls fixed need not be.
QFont fixedPitchFont();

// Whether every printable ASCII character of `font` advances by the same width.
bool hasEqualAsciiAdvances(const QFont& font);

}  // namespace sievra
