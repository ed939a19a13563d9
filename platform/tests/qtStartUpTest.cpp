// The start-up call both programs make right after QApplication: Qt has set the process locale
// from the environment (a comma-decimal one here), and the call puts numbers back to "C".

#include <QApplication>
#include <QtTest>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/qt/startup.h"

namespace {

class QtStartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void decimalPointIsCommaAfterQApplicationAndPointAfterStartUp() {
    // QApplication took LC_ALL=de_DE.UTF-8 from the environment; that must have worked.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    QVERIFY2(numeric && std::strstr(numeric, "de_DE"),
             "the de_DE.UTF-8 locale is missing (scripts/install-deps makes it)");
    QCOMPARE(std::localeconv()->decimal_point, ",");
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 3.5);
    QCOMPARE(buffer, "3,5");

    platform::qt::startUp();

    QCOMPARE(std::setlocale(LC_NUMERIC, nullptr), "C");
    QCOMPARE(std::localeconv()->decimal_point, ".");
    std::snprintf(buffer, sizeof buffer, "%.1f", 3.5);
    QCOMPARE(buffer, "3.5");
    double value = 0;
    QCOMPARE(std::sscanf("2.5", "%lf", &value), 1);
    QCOMPARE(value, 2.5);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  // Set before QApplication, which reads it.
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QtStartUpTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qtStartUpTest.moc"
