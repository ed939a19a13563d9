// Every key and command of the design area becomes its chip-model call; Select IPmodule.

#include <QAction>
#include <QtTest>

#include "ShellFixture.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/app/commandTable.h"

using platform::testing::ScopedRecordingSink;
using quor::testing::Shell;
using quor::testing::ShellOptions;

class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void keysReachTheirCommands_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QStringList>("expected");
    const QStringList none;
    QTest::newRow("B") << QKeySequence(Qt::Key_B)
                       << QStringList{"cancelMode", "enterBufferSwitchMode"};
    QTest::newRow("D") << QKeySequence(Qt::Key_D) << QStringList{"cancelMode", "enterDeleteMode"};
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete)
                            << QStringList{"cancelMode", "enterDeleteMode"};
    QTest::newRow("F") << QKeySequence(Qt::Key_F) << none;
    QTest::newRow("G") << QKeySequence(Qt::Key_G) << QStringList{"createSignalGenerator"};
    QTest::newRow("I") << QKeySequence(Qt::Key_I) << none;
    QTest::newRow("M") << QKeySequence(Qt::Key_M) << QStringList{"cancelMode"};
    QTest::newRow("Insert") << QKeySequence(Qt::Key_Insert) << QStringList{"cancelMode"};
    QTest::newRow("O") << QKeySequence(Qt::Key_O) << none;
    QTest::newRow("P") << QKeySequence(Qt::Key_P) << QStringList{"createOscilloscopeProbe"};
    QTest::newRow("R") << QKeySequence(Qt::Key_R) << none;
    QTest::newRow("S") << QKeySequence(Qt::Key_S) << QStringList{"cancelMode"};
    QTest::newRow("W") << QKeySequence(Qt::Key_W) << QStringList{"cancelMode", "enterWireMode"};
    QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << QStringList{"beginSimulation"};
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W)
                            << QStringList{"downloadConfig(0)"};
    QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z) << QStringList{"undo"};
    QTest::newRow("Ctrl+Alt+Z") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)
                                << QStringList{"redo"};
    QTest::newRow("Ctrl+F12") << QKeySequence(Qt::CTRL | Qt::Key_F12)
                              << QStringList{"toggleShowCapValues"};
    QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape) << QStringList{"onChar(27,1,0)"};
    QTest::newRow("x") << QKeySequence(Qt::Key_X) << QStringList{"onChar(120,1,0)"};
  }
  void keysReachTheirCommands() {
    QFETCH(QKeySequence, key);
    QFETCH(QStringList, expected);
    Shell shell;
    shell.start();
    shell.view().setFocus();
    shell.log.clear();
    QTest::keySequence(shell.view().viewport(), key);
    shell.settle();
    QCOMPARE(shell.calls(), expected);
  }

  void everyCommandIdReachesItsOperation_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("expected");
    auto row = [](int id, QStringList expected) { QTest::addRow("%d", id) << id << expected; };
    row(57643, {"undo"});
    row(57644, {"redo"});
    row(32782, {"cancelMode", "enterWireMode"});
    row(32799, {"cancelMode", "enterBufferSwitchMode"});
    row(32795, {"cancelMode"});
    row(32775, {"cancelMode", "enterDeleteMode"});
    row(32822, {"createSignalGenerator"});
    row(32828, {"createOscilloscopeProbe"});
    row(32836, {"setupSimulation"});
    row(32826, {"beginSimulation"});
    row(32781, {"downloadConfig(0)"});
    row(32818, {"downloadConfig(0)"});
    row(32845, {"downloadConfig(1)"});
    row(32844, {"downloadConfig(2)"});
    row(32846, {"downloadConfig(3)"});
    row(32847, {"downloadConfig(4)"});
    const int files[] = {32803, 32800, 32841, 32842, 32801, 32802, 32851, 32852};
    for (int i = 0; i < 8; ++i) row(files[i], {QStringLiteral("writeConfigFile(%1)").arg(i + 5)});
    row(32771, {"chipSettingsDialog"});
    row(32796, {"serialPortDialog"});
    row(32797, {"preferencesDialog"});
    row(32848, {"toggleShowCapValues"});
    row(32819, {"showCellUsage"});
    row(32773, {});
    row(32787, {});
  }
  void everyCommandIdReachesItsOperation() {
    QFETCH(int, id);
    QFETCH(QStringList, expected);
    Shell shell;
    shell.start();
    shell.log.clear();
    QAction* action = shell.frame->action(id);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
    shell.settle();
    QCOMPARE(shell.calls(), expected);
  }

  void toolItemsRunTheirTools() {
    Shell shell;
    std::vector<int> ran;
    shell.hooks.runTool = [&ran](int i) { ran.push_back(i); };
    shell.start();
    shell.frame->action(32808)->trigger();
    shell.frame->action(32817)->trigger();
    QCOMPARE(ran, (std::vector<int>{0, 9}));
  }

  void toolsMenuIsBuiltAtTheFirstActivationOnly() {
    Shell shell;
    int built = 0;
    std::string start;
    shell.hooks.buildToolsMenu = [&](QMenu&, const std::string& dir) {
      ++built;
      start = dir;
    };
    shell.start();
    shell.frame->hide();
    shell.frame->show();
    QCOMPARE(built, 1);
    QCOMPARE(start, shell.startDir);
  }

  void commandsKeepTheirTexts() {
    Shell shell;
    shell.start();
    QAction* undo = shell.frame->action(57643);
    QCOMPARE(undo->text(), QStringLiteral("Undo   "));
    QCOMPARE(undo->statusTip(), QStringLiteral("Undo the last action"));
    QCOMPARE(undo->toolTip(), QStringLiteral("Undo"));
    QCOMPARE(shell.frame->action(32780)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::Key_M), QKeySequence(Qt::Key_Insert)}));
  }

  void selectIPmodule_data() {
    QTest::addColumn<int>("chipType");
    QTest::addColumn<QString>("firstPreselect");
    QTest::addColumn<QString>("secondPreselect");
    QTest::newRow("first model") << 0 << ""
                                 << "lib one";
    QTest::newRow("second model") << 1 << "macro384.lib"
                                  << "macro384.lib";
  }
  void selectIPmodule() {
    QFETCH(int, chipType);
    QFETCH(QString, firstPreselect);
    QFETCH(QString, secondPreselect);
    ScopedRecordingSink sink;
    Shell shell({.quorIni = std::string("[Device]\nChipType=") +
                            (chipType ? "QXCA384" : "RT73B15") + "\n"});
    std::vector<quor::SelectIPmoduleRequest> requests;
    shell.hooks.selectIPmodule = [&requests](const quor::SelectIPmoduleRequest& request) {
      requests.push_back(request);
      return std::optional<quor::SelectIPmoduleResult>({"lib one", "(G01) Gain"});
    };
    shell.start();
    shell.log.clear();
    shell.frame->action(32780)->trigger();
    shell.frame->action(32780)->trigger();
    QCOMPARE(requests.size(), std::size_t{2});
    // No LibraryPath in quor.ini: the dialog gets the start directory to look below.
    QCOMPARE(requests[0].startDirectory, shell.startDir);
    QVERIFY(requests[0].canvas == shell.view().canvas());
    QCOMPARE(QString::fromStdString(requests[0].preselectLibrary), firstPreselect);
    QCOMPARE(QString::fromStdString(requests[1].preselectLibrary), secondPreselect);
    QCOMPARE(shell.calls(), (QStringList{"cancelMode", "beginPlaceIPmodule(lib one,(G01) Gain,)",
                                         "cancelMode", "beginPlaceIPmodule(lib one,(G01) Gain,)"}));
    QVERIFY(sink.shown().empty());
  }

  void selectIPmoduleShowsWhatThePlacementSays() {
    ScopedRecordingSink sink;
    Shell shell;
    shell.hooks.selectIPmodule = [](const quor::SelectIPmoduleRequest&) {
      return std::optional<quor::SelectIPmoduleResult>({"lib", "(X) Y"});
    };
    shell.start();
    shell.log.placeAnswer = "boom";
    shell.frame->action(32780)->trigger();
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(sink.shown()[0].caption, std::string("info"));
    QCOMPARE(sink.shown()[0].text, std::string("boom"));
    QVERIFY(sink.shown()[0].foreground);
  }

  void selectIPmoduleCancelledOnlyCancelsTheMode() {
    Shell shell;
    shell.hooks.selectIPmodule = [](const quor::SelectIPmoduleRequest&) {
      return std::optional<quor::SelectIPmoduleResult>();
    };
    shell.start();
    shell.log.clear();
    shell.frame->action(32780)->trigger();
    QCOMPARE(shell.calls(), QStringList{"cancelMode"});
  }
};

OFFSCREEN_QTEST_MAIN(CommandsTest)
#include "commandsTest.moc"
