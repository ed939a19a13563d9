#include "quor/model/canvas/bitmaps.h"

#include <QString>
#include <map>

namespace quor {

QImage loadBitmap(int id) {
  // Read once; the glyphs are drawn at every repaint and every drag step.
  static std::map<int, QImage> cache;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  QImage image(QStringLiteral(":/quor/bitmaps/%1.xpm").arg(id));
  if (!image.isNull()) image = image.convertToFormat(QImage::Format_RGB32);
  cache.emplace(id, image);
  return image;
}

}  // namespace quor
