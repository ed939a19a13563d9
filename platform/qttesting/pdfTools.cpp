/*
 * Runs poppler's command-line programs on a PDF and hands back their output as text or images,
 * which the pixel counters can then measure.
 */
#include "platform/qttesting/pdfTools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace platform::testing {
namespace {

// A program that fails to start, takes over 30 seconds or exits with a nonzero code gives a
// warning and a null string.
QString run(const char* program, const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromLatin1(program), arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    qWarning("%s failed: %s", program, process.readAllStandardError().constData());
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString pdfInfo(const QString& pdf) { return run(PDFINFO, {pdf}); }

QString pdfText(const QString& pdf, int first, int last) {
  QStringList arguments;
  if (first > 0) arguments << QStringLiteral("-f") << QString::number(first);
  if (last > 0) arguments << QStringLiteral("-l") << QString::number(last);
  // The final "-" sends the text to standard output, where run() collects it.
  arguments << pdf << QStringLiteral("-");
  return run(PDFTOTEXT, arguments);
}

std::vector<QImage> pdfPages(const QString& pdf) {
  QTemporaryDir dir;
  QString prefix = dir.filePath(QStringLiteral("page"));
  run(PDFTOPPM,
      {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-aa"), QStringLiteral("no"),
       QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"), pdf, prefix});
  std::vector<QImage> pages;
  // The page numbers in the file names are padded to one width, so name order is page order. The
  // images are loaded here because the folder is deleted on return.
  QStringList files =
      QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
  for (const QString& file : files) pages.push_back(QImage(dir.filePath(file)));
  return pages;
}

int countPixels(const QImage& image, QRgb colour) {
  int count = 0;
  // The mask drops the alpha byte, so 0xFFFF0000 and 0x00FF0000 count as the same red.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return count;
}

int countDarkPixels(const QImage& image) {
  int count = 0;
  // qGray weights the channels: pure green comes to 127 and counts as dark, white at 255 does not.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 128;
  return count;
}

}  // namespace platform::testing
