#pragma once
// A QtTest main for widget tests: ctest runs them with QT_QPA_PLATFORM=offscreen, and a run by hand
// on a machine without a display needs the same, so it is set when unset.

#include <QApplication>
#include <QtTest>
#include <cstdlib>

#define OFFSCREEN_QTEST_MAIN(TestClass)                                             \
  int main(int argc, char* argv[]) {                                                \
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1); \
    QApplication app(argc, argv);                                                   \
    TestClass test;                                                                 \
    return QTest::qExec(&test, argc, argv);                                         \
  }
