#include "quor/model/dc/TextFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>

namespace quor {
namespace {

const QString SansFamily = QStringLiteral("DejaVu Sans");
const QString SerifFamily = QStringLiteral("DejaVu Serif");
const QString FixedFamily = QStringLiteral("DejaVu Sans Mono");

std::string lowered(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The faces the drawing code names, and the DejaVu family that stands in for each. "Roman" was a
// stroked serif face; its nearest relative here is the serif family.
QString resolveFamily(const TextFont& font) {
  static const std::map<std::string, QString> faces = {
      {"roman", SerifFamily},       {"times new roman", SerifFamily},
      {"courier", FixedFamily},     {"courier new", FixedFamily},
      {"arial", SansFamily},        {"system", SansFamily},
      {"ms sans serif", SansFamily}};
  auto known = faces.find(lowered(font.face));
  if (known != faces.end()) return known->second;
  QString face = QString::fromStdString(font.face);
  if (!face.isEmpty() && QFontDatabase::hasFamily(face)) return face;
  switch (font.pitchAndFamily & 0xF0) {
    case 0x10:
      return SerifFamily;
    case 0x30:
      return FixedFamily;
    default:
      return (font.pitchAndFamily & 0x03) == 1 ? FixedFamily : SansFamily;
  }
}

// Resolved once per face and family: text is measured and written at every label of a drag.
QString familyFor(const TextFont& font) {
  static std::map<std::pair<std::string, int>, QString> resolved;
  auto key = std::make_pair(font.face, font.pitchAndFamily);
  auto it = resolved.find(key);
  if (it == resolved.end()) it = resolved.emplace(key, resolveFamily(font)).first;
  return it->second;
}

// Cell height over pixel size, per family, so that a positive height gives a cell of that many
// pixels.
double cellRatio(const QString& family) {
  static std::map<QString, double> ratios;
  auto it = ratios.find(family);
  if (it != ratios.end()) return it->second;
  QFont probe(family);
  probe.setPixelSize(100);
  double ratio = QFontMetricsF(probe).height() / 100.0;
  if (!(ratio > 0.1)) ratio = 1.0;
  ratios.emplace(family, ratio);
  return ratio;
}

}  // namespace

TextFont TextFont::labelFont() { return TextFont{"DejaVu Sans", 13, 0x22, 0}; }

QFont toQFont(const TextFont& font) {
  QString family = familyFor(font);
  QFont qfont(family);
  int pixels;
  if (font.height < 0) {
    pixels = -font.height;
  } else {
    int cell = font.height == 0 ? 16 : font.height;
    pixels = static_cast<int>(std::lround(cell / cellRatio(family)));
  }
  qfont.setPixelSize(std::max(1, pixels));
  qfont.setWeight(QFont::Normal);
  qfont.setStyleStrategy(QFont::NoAntialias);
  return qfont;
}

QImage renderTextImage(const TextFont& font, std::string_view text, DeviceSize size, QRgb colour,
                       QRgb background) {
  QImage image(std::max(1, size.width), std::max(1, size.height), QImage::Format_RGB32);
  image.fill(background);
  QFont qfont = toQFont(font);
  QPainter painter(&image);
  painter.setFont(qfont);
  painter.setPen(QColor(colour));
  QFontMetrics metrics(qfont);
  painter.drawText(QPoint(0, metrics.ascent()),
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return image;
}

}  // namespace quor
