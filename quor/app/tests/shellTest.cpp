// Start-up, the document's New, Open, Save and New Device, the recent files, the title, the About
// box and the frame's ports, on the real window over fake chip models.

#include <QAction>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include "ShellFixture.h"
#include "platform/ini.h"
#include "platform/qt/startup.h"
#include "platform/saveFile.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "platform/testing/scriptedFileDialogs.h"
#include "quor/app/CAboutDlg.h"
#include "quor/app/CQuorApp.h"
#include "quor/app/ports/QtCanvasHost.h"
#include "quor/app/ports/QtFramePort.h"
#include "quor/app/shellRules.h"
#include "quor/model/canvas/FramePort.h"

using platform::testing::ScopedRecordingSink;
using quor::testing::readAll;
using quor::testing::Shell;
using quor::testing::ShellOptions;
using quor::testing::writeFile;

namespace {

// Reads the type back from the shell's own ini file. The default "-" is no chip name, so a key
// that was never written cannot pass for a real type.
std::string chipTypeOf(const Shell& shell) {
  return platform::readProfileString("Device", "ChipType", "-", 256,
                                     shell.startDir + "/quordata/quor.ini");
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  // The names are compared with their case, so qxca384 is not recognised. Each unknown or absent
  // name falls back to type 0. A null string in the last row stands for no ini file at all, which
  // differs from a file without the key.
  void chipTypeFromQuorIni_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("type");
    QTest::newRow("RT73B15") << "[Device]\nChipType=RT73B15\n" << 0;
    QTest::newRow("QXCA384") << "[Device]\nChipType=QXCA384\n" << 1;
    QTest::newRow("QXCA459") << "[Device]\nChipType=QXCA459\n" << 2;
    QTest::newRow("other case") << "[Device]\nChipType=qxca384\n" << 0;
    QTest::newRow("no key") << "[Device]\nOverrideJTAG=0\n" << 0;
    QTest::newRow("no file") << QString() << 0;
  }
  void chipTypeFromQuorIni() {
    QFETCH(QString, ini);
    QFETCH(int, type);
    ShellOptions options;
    options.quorIni = ini.isNull() ? std::nullopt : std::optional(ini.toStdString());
    Shell shell(options);
    shell.start();
    QCOMPARE(shell.doc->chipTypeIndex(), type);
    // The document's index and the model's own type are kept apart, so both are checked to agree.
    QCOMPARE(shell.chip()->chipType(), type);
  }

  void startUpMakesTwoModelsAndShowsUntitled() {
    Shell shell;
    // A directory that is deliberately wrong. The settings loaded by the model carry it, and the
    // check below shows that the document puts its own start directory in its place.
    shell.log.loadedSettings.startDirectory = "/not/the/start";
    shell.start();
    // Start-up makes a first model and then replaces it, so one of the two is already destroyed.
    QCOMPARE(shell.made, 2);
    QCOMPARE(shell.log.destroyed, 1);
    // Every record handed over carries the document's start directory.
    QCOMPARE(shell.log.settingsGiven.size(), std::size_t{2});
    for (const quor::ChipSettingsRecord& record : shell.log.settingsGiven)
      QCOMPARE(record.startDirectory, shell.startDir);
    // The settings are loaded once although two models are made. The second gets them from the
    // document.
    QCOMPARE(int(std::count(shell.log.calls.begin(), shell.log.calls.end(), "loadSettings")), 1);
    // Start-up moves the current directory to the Circuits folder beside the start folder.
    // canonicalPath() removes the ".." so that the two paths can be compared as text.
    QCOMPARE(QDir::currentPath(),
             QDir(QString::fromStdString(shell.startDir + "/../Circuits")).canonicalPath());
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("Untitled - Halvex"));
    QCOMPARE(shell.frame->menuBar()->actions().size(), 8);
    int buttons = 0;
    // Separators are actions too, so they are left out to count only the real buttons.
    for (QAction* a : shell.frame->toolBar()->actions()) buttons += a->isSeparator() ? 0 : 1;
    QCOMPARE(buttons, 13);
    QCOMPARE(shell.frame->statusPane()->text(), QStringLiteral("For Help, press F1"));
  }

  void closingWritesChipTypeAfterTheModelIsGone() {
    Shell shell({.quorIni = "[Device]\nChipType=QXCA384\n"});
    shell.start();
    QVERIFY(shell.frame->close());
    // The ini file is read only after finish(), when the document has let go of its last model.
    // Equal counts of made and destroyed models show that none is left over.
    shell.finish();
    QCOMPARE(shell.log.destroyed, shell.made);
    QCOMPARE(chipTypeOf(shell), std::string("QXCA384"));
  }

  void relativeCommandLinePathOpensItsFile() {
    Shell shell;
    writeFile(shell.startDir + "/mine.ckt", "design\n");
    // Taken before the document moves the current directory.
    std::optional<std::string> file = quor::CQuorApp::commandLineFile(
        {QStringLiteral("quor"), QStringLiteral("-x"), QStringLiteral("mine.ckt")});
    // The program name and the option -x are passed over, and the first real argument is the file.
    QVERIFY(file);
    shell.start();
    QVERIFY(quor::CQuorApp::startDesign(*shell.frame, file));
    shell.settle();
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("mine.ckt - Halvex"));
    // One read shows that the design was not loaded a second time through the view or the title.
    QCOMPARE(shell.log.reads, 1);
  }

  void missingCommandLineFileFails() {
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    Shell shell;
    shell.start();
    // The failure is returned to the caller and also shown to the user, in one box that names the
    // full path.
    QVERIFY(!quor::CQuorApp::startDesign(*shell.frame, shell.path("gone.ckt")));
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(sink.shown()[0].caption, std::string("Halvex"));
    QVERIFY(sink.shown()[0].text.find(shell.path("gone.ckt")) != std::string::npos);
  }

  void newDeviceReplacesTheModelOnceTheNewRuns() {
    Shell shell;
    // Stands in for the device dialog and picks the type that is already in use. The model is
    // replaced even so.
    shell.hooks.newDevice = [](int current) { return std::optional<int>(current); };
    shell.start();
    const int before = shell.made;
    shell.frame->action(32806)->trigger();
    QCOMPARE(shell.made, before);  // posted, not yet run
    shell.settle();
    QCOMPARE(shell.made, before + 1);
  }

  void newDeviceCancelledAtThePromptChangesNothing() {
    // Each box is answered with Cancel, which here means the question about saving changes.
    ScopedRecordingSink sink{platform::AnswerCancel};
    Shell shell;
    // Type 2 would be taken if the command got this far, so an index that is still 0 proves that
    // the cancel stopped it.
    shell.hooks.newDevice = [](int) { return std::optional<int>(2); };
    shell.start();
    shell.doc->setModified(true);
    const int before = shell.made;
    shell.frame->action(32806)->trigger();
    shell.settle();
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(sink.shown()[0].text, std::string("Save changes to Untitled?"));
    QCOMPARE(shell.made, before);
    QCOMPARE(shell.doc->chipTypeIndex(), 0);
    // Cleared so that closing the shell does not ask about changes again. The ini file then gets
    // the name of type 0, the device that was kept.
    shell.doc->setModified(false);
    shell.finish();
    QCOMPARE(chipTypeOf(shell), std::string("RT73B15"));
  }

  void failedSaveKeepsTheOldFileAndTheFlag() {
    ScopedRecordingSink sink;
    Shell shell;
    shell.start();
    const std::string target = shell.path("Circuits/old.ckt");
    writeFile(target, "old contents\n");
    shell.doc->setModified(true);
    {
      // The save is made to fail at its write step. The block ends the forced failure, so that the
      // second attempt below fails for its own reason.
      platform::ScopedSaveFailure failure(platform::SaveStep::Write);
      QVERIFY(!shell.doc->onSaveDocument(target));
    }
    QCOMPARE(sink.shown().size(), std::size_t{1});
    const platform::MessageBox& box = sink.shown()[0];
    QCOMPARE(box.text, "Cannot write to file:  \n\n" + target +
                           ".\n\nWrite operation cancelled.  (Is the file write-protected?)"
                           "\n\nCannot write " +
                           target + ": Input/output error.");
    QCOMPARE(box.caption, std::string("Problem"));
    QVERIFY(box.icon == platform::MessageIcon::Information);
    QVERIFY(box.owner == platform::MessageOwner::none());
    // The design was Untitled, and stays so.
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("Untitled - Halvex"));
    QVERIFY(!shell.doc->hasPath());
    // The target keeps its old text, so a failed save has not emptied or cut the file.
    QCOMPARE(readAll(target), std::string("old contents\n"));
    QVERIFY(shell.doc->isModified());
    // A chip model that wrote nothing: no file, no box of ours, still modified.
    shell.log.writeResult = 0;
    QVERIFY(!shell.doc->onSaveDocument(target));
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(readAll(target), std::string("old contents\n"));
    QVERIFY(shell.doc->isModified());
    // The design is still modified at this point. Without this the shell would ask about saving
    // while it is taken down.
    shell.doc->setModified(false);
  }

  void failedSaveAsKeepsTheOldPathAndSaysWhy() {
    ScopedRecordingSink sink;
    platform::testing::ScopedScriptedFileDialogs dialogs;
    Shell shell;
    shell.start();
    const std::string mine = shell.path("Circuits/mine.ckt");
    writeFile(mine, "design\n");
    QVERIFY(shell.frame->openDocument(mine));
    shell.settle();
    shell.log.circuitText = "the design\n";
    shell.doc->setModified(true);
    // A folder that is not there takes no file, whoever runs the test.
    const std::string target = shell.path("Circuits/no such folder/copy.ckt");
    // The scripted dialog hands this path to saveAs() as if the user had typed it.
    dialogs.answer(target);
    QVERIFY(!shell.frame->saveAs());
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(sink.shown()[0].text,
             "Cannot write to file:  \n\n" + target +
                 ".\n\nWrite operation cancelled.  (Is the file write-protected?)\n\nCannot open " +
                 target + ": No such file or directory.");
    // The path is held by the document and by the chip model, and it shows in the title and the
    // recent files. A failed Save As must leave all four at the old file, or the next Save would
    // go to the wrong place.
    QCOMPARE(shell.doc->designPath(), mine);
    QCOMPARE(shell.chip()->getPathName(), mine);
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("mine.ckt - Halvex"));
    QVERIFY(shell.doc->isModified());
    QCOMPARE(shell.frame->recentFiles(), QStringList{QString::fromStdString(mine)});
    // The next Save goes where the design came from.
    QVERIFY(shell.frame->save());
    QCOMPARE(readAll(mine), std::string("the design\n"));
    QVERIFY(!shell.doc->isModified());
    QCOMPARE(sink.shown().size(), std::size_t{1});
  }

  void saveWritesTheChipModelsText() {
    platform::testing::ScopedScriptedFileDialogs dialogs;
    Shell shell;
    shell.start();
    shell.log.circuitText = "the design\n";
    const std::string target = shell.path("Circuits/new.ckt");
    dialogs.answer(target);
    shell.doc->setModified(true);
    // An untitled design has no path, so Save asks for one. The request is checked below for the
    // filter and for the suffix that is added to a bare name.
    QVERIFY(shell.frame->save());
    QCOMPARE(readAll(target), std::string("the design\n"));
    QVERIFY(!shell.doc->isModified());
    QCOMPARE(dialogs.requests()[0].request.filter, std::string("Halvex Files (*.ckt)"));
    QCOMPARE(dialogs.requests()[0].request.defaultSuffix, std::string("ckt"));
    QCOMPARE(shell.frame->recentFiles(), QStringList{QString::fromStdString(target)});
  }

  void recentFilesKeepFourNewestFirstAndDropAVanishedOne() {
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    Shell shell;
    shell.start();
    QStringList expected;
    // Five files go in but the list keeps four. Prepending puts the newest first, and dropping the
    // last entry takes out d1, which leaves d5, d4, d3 and d2.
    for (int i = 1; i <= 5; ++i) {
      const std::string file = shell.path("Circuits/d" + std::to_string(i) + ".ckt");
      writeFile(file, "x\n");
      QVERIFY(shell.frame->openDocument(file));
      expected.prepend(QString::fromStdString(file));
    }
    expected.removeLast();
    QCOMPARE(shell.frame->recentFiles(), expected);
    // Action names and menu digits count from 1, while openRecent() below counts from 0. So
    // recent1 is d5, and openRecent(1) is d4.
    QCOMPARE(shell.frame->findChild<QAction*>(QStringLiteral("recent1"))->text(),
             QStringLiteral("&1 ") + expected[0]);
    QFile::remove(expected[1]);
    // Opening the deleted file fails and takes it off the list. The others keep their order, and
    // the design that was open, d5, stays open.
    QVERIFY(!shell.frame->openRecent(1));
    expected.removeAt(1);
    QCOMPARE(shell.frame->recentFiles(), expected);
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("d5.ckt - Halvex"));
  }

  void withoutAChipModelEveryRouteDoesNothing() {
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    // 2 is the index of QXCA459, so the type named in the ini file is the one whose model cannot
    // be made.
    Shell shell({.quorIni = "[Device]\nChipType=QXCA459\n", .failingType = 2});
    shell.start();
    QVERIFY(shell.doc->getDevice() == nullptr);
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(sink.shown()[0].caption, std::string("Internal Error"));
    QCOMPARE(sink.shown()[0].text, std::string("Cannot create the chip model for QXCA459."));
    // Each command runs while there is no device. The box count at the end shows that none of them
    // reports anything further.
    for (int id : {32782, 32773, 57643, 32780, 32787}) shell.frame->action(id)->trigger();
    QTest::mouseClick(shell.view().viewport(), Qt::LeftButton);
    shell.settle();
    // A model of another type loads the settings as the first one would have.
    shell.doc->setChipTypeIndex(0);
    QVERIFY(shell.frame->newDocument(false));
    // The failed type left no calls in the log, so loading the settings is the first thing
    // recorded once a model exists.
    QCOMPARE(shell.log.calls.front(), std::string("loadSettings"));
    QCOMPARE(sink.shown().size(), std::size_t{1});
  }

  // With a name, the title is its last part, after a slash or a backslash. Without one the current
  // title is used and exactly one " - Halvex" is dropped from it: two copies become one, three
  // become two.
  void titleRules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("title");
    QTest::newRow("slash") << "/u/x.ckt"
                           << ""
                           << "x.ckt - Halvex";
    QTest::newRow("backslash") << "C:\\d\\y.ckt"
                               << ""
                               << "y.ckt - Halvex";
    QTest::newRow("two copies") << ""
                                << "a - Halvex - Halvex"
                                << "a - Halvex";
    QTest::newRow("three copies") << ""
                                  << "a - Halvex - Halvex - Halvex"
                                  << "a - Halvex - Halvex";
  }
  void titleRules() {
    QFETCH(QString, name);
    QFETCH(QString, current);
    QFETCH(QString, title);
    QCOMPARE(quor::frameTitle(quor::titleText(name.toStdString(), current.toStdString())),
             title.toStdString());
  }

  void portsReachTheWindow() {
    Shell shell;
    shell.start();
    // Points the free functions below, such as setStatusText(), at this window for as long as the
    // test runs.
    quor::ScopedFramePort port(shell.frame->framePort());
    quor::setStatusText("Connection allowed");
    QCOMPARE(shell.frame->statusPane()->text(), QStringLiteral("Connection allowed"));
    quor::hideCursor();
    quor::hideCursor();
    quor::showCursor();
    // The counter goes down with each hide and up with each show: 0 - 1 - 1 + 1 = -1. The cursor
    // needs as many shows as hides, so the extra call below brings it back to 0.
    QCOMPARE(shell.frame->framePort().displayCounter(), -1);
    quor::showCursor();
    quor::CanvasHost& host = shell.view().canvas()->host();
    // setCursor() returns the shape that was set before. That lets a caller put it back, as the
    // second line does.
    QVERIFY(host.setCursor(quor::CursorShape::Wire) == quor::CursorShape::Arrow);
    QVERIFY(host.setCursor(quor::CursorShape::Arrow) == quor::CursorShape::Wire);
    // Boxes raised from the canvas belong to the view, so they open over the right window.
    QVERIFY(host.messageOwner() ==
            platform::MessageOwner::of(platform::qt::ownerToken(&shell.view())));
    shell.frame->action(32848)->trigger();
    QVERIFY(shell.frame->action(32848)->isChecked());
  }

  void aboutShowsTheVersion() {
    quor::CAboutDlg about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Halvex"));
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Halvex")));
    QVERIFY(texts.contains(QStringLiteral("Version 1.2.8")));
    // The caption is not cut off: the box is wider than it with the title bar's buttons beside.
    about.show();
    QFont caption = about.font();
    caption.setBold(true);
    QVERIFY2(about.width() >= QFontMetrics(caption).horizontalAdvance(about.windowTitle()) + 150,
             qPrintable(QString::number(about.width())));
  }
};

OFFSCREEN_QTEST_MAIN(ShellTest)
#include "shellTest.moc"
