// Design files handed to the designer: a design of another chip is refused before the current
// design is given up and is never written over; a file that could not be loaded ends in a new
// design and is no recent file.

#include <QFile>
#include <QtTest>
#include <filesystem>

#include "ShellFixture.h"
#include "platform/ini.h"
#include "platform/recordingSoundPlayer.h"
#include "platform/sound.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"

using platform::testing::ScopedRecordingSink;
using quor::testing::readAll;
using quor::testing::Shell;
using quor::testing::ShellOptions;
using quor::testing::writeFile;

namespace {

std::string demo(const QString& chip) {
  return std::string(RUN_LAYOUT_DIR) + "/Circuits/demo-" + chip.toLower().toStdString() + ".ckt";
}

// The text up to and including the n-th line after the first line equal to the keyword.
std::string cutAfter(const std::string& text, const std::string& keyword, int n) {
  std::size_t at = text.find("\n" + keyword + "\n") + keyword.size() + 2;
  for (int i = 0; i < n; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

std::string without(std::string text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at != std::string::npos) text.erase(at, part.size());
  return text;
}

QByteArray randomBytes() {
  QByteArray out;
  unsigned state = 777;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    out.append(static_cast<char>((state >> 16) & 0xff));
  }
  return out;
}

}  // namespace

class DesignFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void aDesignOfAnotherChipIsRefusedAndTheDesignStays_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("written");
    const QStringList chips{"RT73B15", "QXCA384", "QXCA459"};
    for (const QString& current : chips) {
      for (const QString& written : chips) {
        if (written == current) continue;
        QTest::newRow(qPrintable(written + " on " + current)) << current << written;
      }
    }
  }
  void aDesignOfAnotherChipIsRefusedAndTheDesignStays() {
    QFETCH(QString, current);
    QFETCH(QString, written);
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    Shell shell({.quorIni = "[Device]\nChipType=" + current.toStdString() + "\n"});
    shell.start();
    const std::string mine = shell.path("Circuits/mine.ckt");
    writeFile(mine, "design\n");
    QVERIFY(shell.frame->openDocument(mine));
    shell.settle();
    shell.doc->setModified(true);
    const int made = shell.made;
    const std::string other = shell.path("Circuits/other.ckt");
    std::filesystem::copy_file(demo(written), other);
    const std::string bytes = readAll(other);

    QVERIFY(!shell.frame->openDocument(other));
    shell.settle();
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(sink.shown()[0].text, "'" + other + "'\nwas written for the " + written.toStdString() +
                                       " and cannot be loaded on the " + current.toStdString() +
                                       ".");
    QCOMPARE(sink.shown()[0].caption, std::string("Halvex"));
    QCOMPARE(shell.made, made);
    QCOMPARE(shell.doc->designPath(), mine);
    QVERIFY(shell.doc->isModified());
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("mine.ckt - Halvex"));
    QCOMPARE(shell.frame->recentFiles(), QStringList{QString::fromStdString(mine)});
    // Ctrl+S writes the design where it came from, never over the refused file.
    shell.log.circuitText = "the design\n";
    QVERIFY(shell.frame->save());
    QCOMPARE(readAll(mine), std::string("the design\n"));
    QCOMPARE(readAll(other), bytes);
  }

  void whatCouldNotBeLoadedIsNoRecentFile_data() {
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("loaded");
    const std::string first = readAll(demo("RT73B15"));
    const std::string second = readAll(demo("QXCA384"));
    const std::string third = readAll(demo("QXCA459"));
    const QString endsEarly = "The file ends early: the rest of the design is missing.";
    const QString noDesign = "The file holds no design.";
    auto bytes = [](const std::string& s) { return QByteArray::fromStdString(s); };
    QTest::newRow("RT73B15, random bytes") << "RT73B15" << randomBytes() << noDesign << false;
    QTest::newRow("QXCA459, random bytes") << "QXCA459" << randomBytes() << noDesign << false;
    QTest::newRow("RT73B15, cut without its VERSION line")
        << "RT73B15" << bytes(cutAfter(without(first, "VERSION: 0\n"), "WIRES:", 1)) << endsEarly
        << false;
    // A versioned design keeps what could be read, and its path.
    QTest::newRow("RT73B15, cut inside a wire")
        << "RT73B15" << bytes(cutAfter(first, "WIRES:", 1)) << endsEarly << true;
    QTest::newRow("QXCA459, cut inside a record")
        << "QXCA459" << bytes(cutAfter(third, "MACRO:", 5)) << endsEarly << true;
    // The second model's demo without its wires is a design of its own.
    const std::size_t wires = second.find("WIRES:\n");
    const std::size_t vref = second.find("VREF:\n");
    QTest::newRow("QXCA384, its demo without wires")
        << "QXCA384" << bytes(second.substr(0, wires) + second.substr(vref)) << QString() << true;
  }
  void whatCouldNotBeLoadedIsNoRecentFile() {
    QFETCH(QString, chip);
    QFETCH(QByteArray, text);
    QFETCH(QString, says);
    QFETCH(bool, loaded);
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    platform::RecordingSoundPlayer sound;
    platform::ScopedSoundPlayer soundGuard(sound);
    Shell shell({.realChipModels = true});
    QVERIFY(platform::writeProfileString("Device", "ChipType", chip.toStdString(),
                                         shell.startDir + "/quordata/quor.ini"));
    shell.start();
    std::string errors;
    shell.ui.hooks().loadErrors = [&errors](const std::string& t) { errors += t; };
    const std::string file = shell.path("Circuits/file.ckt");
    writeFile(file, text.toStdString());

    QVERIFY(shell.frame->openDocument(file));
    shell.settle();
    shell.ui.hooks().loadErrors = nullptr;
    if (says.isEmpty()) {
      QCOMPARE(QString::fromStdString(errors), QString());
    } else {
      QVERIFY2(QString::fromStdString(errors).contains(says), errors.c_str());
    }
    const QStringList recent = loaded ? QStringList{QString::fromStdString(file)} : QStringList{};
    QCOMPARE(shell.frame->recentFiles(), recent);
    QCOMPARE(shell.doc->hasPath(), loaded);
    QCOMPARE(shell.frame->windowTitle(),
             loaded ? QStringLiteral("file.ckt - Halvex") : QStringLiteral("Untitled - Halvex"));
    QCOMPARE(readAll(file), text.toStdString());
    shell.doc->setModified(false);
  }
};

OFFSCREEN_QTEST_MAIN(DesignFilesTest)
#include "designFilesTest.moc"
