#pragma once
// Looks at printed PDF files with poppler's tools: the document's facts, its text and its pages
// as pictures.

#include <QImage>
#include <QString>
#include <vector>

namespace platform::testing {

// pdfinfo's output.
QString pdfInfo(const QString& pdf);
// The text of pages first to last (0 for all).
QString pdfText(const QString& pdf, int first = 0, int last = 0);
// Every page at 150 dpi without antialiasing, so colours come out pure.
std::vector<QImage> pdfPages(const QString& pdf);

int countPixels(const QImage& image, QRgb colour);
// Pixels darker than mid grey.
int countDarkPixels(const QImage& image);

}  // namespace platform::testing
