// Each designer dialog offscreen: filled through its controls, closed with OK, read back.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <filesystem>

#include "platform/paths.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/app/dialogs/CElectricalParamsDlg.h"
#include "quor/app/dialogs/CSelectIPmoduleDlg.h"
#include "quor/app/dialogs/CSetParametersDlg.h"
#include "quor/app/dialogs/CSplashDlg.h"
#include "quor/app/dialogs/HelpPort.h"
#include "quor/app/dialogs/designerDialogs.h"
#include "quor/app/dialogs/smallDialogs.h"
#include "quor/app/forms/moduleNotes.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/testing/FakeCanvasHost.h"

using namespace quor;

namespace {

// Keeps the paths in the order they were opened and reports success, so a test can compare both
// the path and the file behind it.
class FakeViewer : public DesktopViewer {
 public:
  bool open(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  std::vector<std::string> opened;
};

// Controls are found by object name, which is the control's number in decimal. A wrong number or a
// wrong widget type ends the whole program through qFatal, so callers use the result without a
// null check.
template <class T>
T* child(QWidget& dialog, int id) {
  T* found = dialog.findChild<T*>(QString::number(id));
  if (!found) qFatal("no control %d", id);
  return found;
}

// Serves push buttons, radio buttons and check boxes alike, since they share QAbstractButton.
// click() does nothing on a disabled button, so a test that depends on the button being enabled
// has to check that itself.
void click(QWidget& dialog, int id) { child<QAbstractButton>(dialog, id)->click(); }

// Selecting everything first makes the typed text replace the old. Real key events are used
// because setText() would pass by the validators and would not emit textEdited.
void typeInto(QWidget& dialog, int id, const QString& text) {
  QLineEdit* edit = child<QLineEdit>(dialog, id);
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

class DialogWidgetsTest : public QObject {
  Q_OBJECT

  std::vector<int> topics_;
  // A pointer, because each test needs a fresh sink: init() makes it and cleanup() deletes it. It
  // is valid only between the two.
  platform::testing::ScopedRecordingSink* sink_ = nullptr;

  // Only the texts, in the order the boxes were shown. Captions and icons are left out, so a test
  // can compare the whole run with one list.
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : sink_->shown()) texts.push_back(box.text);
    return texts;
  }

 private slots:
  // Runs before each test slot. Boxes without a scripted answer get their first button, so a
  // dialog that reports a problem does not stop and wait for a user.
  void init() {
    topics_.clear();
    HelpPort::setRecorder([this](int topic) { topics_.push_back(topic); });
    sink_ = new platform::testing::ScopedRecordingSink;
    sink_->answerFirstButtonWhenUnscripted();
  }
  // Qt Test calls this after a failed slot as well, so neither the sink nor the recorder, which
  // captures this object, reaches into the next test.
  void cleanup() {
    delete sink_;
    HelpPort::setRecorder({});
  }

  void selectIPmoduleReturnsTheChosenEntryAndOpensItsNotes() {
    platform::testing::TempDir dir;
    const std::string start = dir.file("Quor");
    // The start folder is temporary but the ini file sends the dialog to the real libraries. That
    // way the notes can be written below the start folder without touching the run layout.
    platform::testing::writeTextFile(
        start + "/quordata/quor.ini",
        "[Libraries]\nLibraryPath=" + std::string(RUN_LAYOUT_DIR) + "/libraries\n");
    std::string library;
    SelectIPmoduleResult result;
    FakeViewer viewer;
    CSelectIPmoduleDlg dialog(start, library, result, viewer);
    dialog.show();
    // The string was handed over empty and by reference. The dialog has filled in the library it
    // starts with.
    QCOMPARE(library, std::string("Corvane A"));
    QListWidget* entries = child<QListWidget>(dialog, 1002);
    // The notes button is off until an entry is selected.
    QVERIFY(!child<QPushButton>(dialog, 1069)->isEnabled());
    const auto found = entries->findItems(QStringLiteral("(G01) Inverting Gain"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    entries->setCurrentItem(found[0]);
    QCOMPARE(child<QLineEdit>(dialog, 1003)->text(), QStringLiteral("(G01) Inverting Gain"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select IPmodule - (Macro date:  2024-06-01)"));
    click(dialog, 1069);
    // The viewer gets a copy below the start folder, not the library's own file. The comparison
    // that follows shows that the copy has the same contents as G01.html.
    QCOMPARE(viewer.opened, std::vector<std::string>{start + "/tmpChm/file0.html"});
    QCOMPARE(platform::testing::readTextFile(viewer.opened[0]),
             platform::testing::readTextFile(std::string(RUN_LAYOUT_DIR) +
                                             "/libraries/Corvane A/G01.html"));
    // Control 1000 asks for help. The recorder set in init() receives the topic number in place of
    // a help window.
    click(dialog, 1000);
    QCOMPARE(topics_, std::vector<int>{1117});
    click(dialog, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(result.library, std::string("Corvane A"));
    QCOMPARE(result.entry, std::string("(G01) Inverting Gain"));
    QVERIFY(boxes().empty());
  }

  void setParametersPreviewsAndCancelRestores() {
    quor::testing::FakeCanvasHost host(768, 537);
    CCanvas canvas{host};
    canvas.setText(START_DIR);
    canvas.getDC();
    canvas.updateExtents();
    platform::CurrentDirectoryGuard current(START_DIR);
    Circuit c(canvas);
    const std::string entry = "(G01) Inverting Gain";
    QCOMPARE(c.loadIPmodule(START_DIR, "Corvane A", entry, ""), std::string());
    c.setNames("Corvane A", entry);
    // A snapshot of five capacitor codes of item 0. It is taken again after each step, so preview
    // and restore can be told apart by comparing whole lists.
    const auto codes = [&] {
      std::vector<int> all;
      for (int k = 0; k < 5; ++k) all.push_back(c.getCapValue(0, k));
      return all;
    };
    // Sets the codes that stand before the dialog opens. Cancel has to bring back exactly this
    // list.
    c.doFunctions(false);
    QCOMPARE(codes(), (std::vector<int>{20, 20, 255, 0, 255}));
    FakeViewer viewer;
    CSetParametersDlg dialog(START_DIR, c, false, viewer);
    QCOMPARE(child<QLabel>(dialog, 1045)->text(),
             QStringLiteral("Corvane A:  (G01) Inverting Gain"));
    // The rows stand in their group box, the clock in its own.
    QStringList groups;
    // findChildren() follows the order of the child lists, so this also pins the parameter box
    // ahead of the clock box.
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) groups << box->title();
    QCOMPARE(groups, (QStringList{QStringLiteral("Set/Change IPmodule Parameters"),
                                  QStringLiteral("This IPmodule will use Clock")}));
    QVERIFY(qobject_cast<QGroupBox*>(child<QLineEdit>(dialog, 1003)->parentWidget()) != nullptr);
    // Gain shows; the temperature row stays hidden.
    QVERIFY(!child<QLineEdit>(dialog, 1003)->isHidden());
    // isHidden() is used because the dialog is not shown yet. isVisible() would be false for both
    // rows, while isHidden() is true only for the one that was hidden on purpose.
    QVERIFY(child<QLineEdit>(dialog, 1006)->isHidden());
    dialog.show();
    QTest::qWait(10);
    QVERIFY(boxes().empty());
    // A gain of 0.001 is refused with one box that names the parameter. The dialog stays usable,
    // and the next value is typed into the same field.
    typeInto(dialog, 1003, QStringLiteral("0.001"));
    click(dialog, 1068);
    QCOMPARE(boxes().size(), size_t(1));
    QVERIFY(boxes()[0].find("\n\nGain\n\n") != std::string::npos);
    typeInto(dialog, 1003, QStringLiteral("2"));
    click(dialog, 1068);
    // Applying a gain of 2 moves the capacitor codes, but the circuit's stored parameter stays at
    // 1. The preview and the stored value are separate until the dialog is accepted.
    QCOMPARE(c.getParamValue(0), std::string("1"));
    QVERIFY(codes() != (std::vector<int>{20, 20, 255, 0, 255}));
    click(dialog, 1069);
    QCOMPARE(topics_, std::vector<int>{1116});
    // Cancel undoes the preview: the codes are back at the first list, and both the parameter and
    // its result text still say 1.
    click(dialog, 2);
    QCOMPARE(codes(), (std::vector<int>{20, 20, 255, 0, 255}));
    QCOMPARE(c.getParamValue(0), std::string("1"));
    QCOMPARE(c.getResultText(0), std::string("1.000"));
  }

  void electricalParamsReturnsWhatWasSet() {
    ChipSettingsRecord record;
    record.referenceCode = 128;
    CElectricalParamsDlg dialog(record);
    dialog.show();
    // Code 128 is the zero point, and on opening it is shown with a minus sign. After one step up
    // and one down the code is 128 again, but the text below reads 0.000 without the sign.
    QCOMPARE(child<QLineEdit>(dialog, 1054)->text(), QStringLiteral("-0.000 Volts"));
    QCOMPARE(child<QLabel>(dialog, 1051)->text(), QStringLiteral("500.000"));
    // Clock 1's up arrow lowers its code from 1 to 0: divider 1.
    child<QWidget>(dialog, 1075)->findChild<QToolButton*>(QStringLiteral("up"))->click();
    QCOMPARE(child<QLineEdit>(dialog, 1006)->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(dialog, 1010)->text(), QStringLiteral("0"));
    child<QWidget>(dialog, 1046)->findChild<QToolButton*>(QStringLiteral("up"))->click();
    child<QWidget>(dialog, 1046)->findChild<QToolButton*>(QStringLiteral("down"))->click();
    QCOMPARE(child<QLineEdit>(dialog, 1054)->text(), QStringLiteral("0.000 Volts"));
    typeInto(dialog, 1103, QStringLiteral("2000"));
    // The label follows each key: with the last divider at 8, a master clock of 2000 gives 2000 /
    // 8 = 250.
    QCOMPARE(child<QLabel>(dialog, 1053)->text(), QStringLiteral("250.000"));
    click(dialog, 1059);
    child<QCheckBox>(dialog, 1078)->setChecked(false);
    click(dialog, 1080);
    QCOMPARE(topics_, std::vector<int>{1118});
    click(dialog, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Lists all that OK should return. The untouched dividers 4 and 8 and reference code 128 come
    // back as they were, and only the switch that was cleared turns to 0.
    ElectricalParamsResult expected;
    expected.ok = true;
    expected.masterClockText = "2000";
    expected.dividers = {1, 1, 4, 8};
    expected.outclk = 1;
    expected.referenceCode = 128;
    expected.vrefEnable = 0;
    expected.vmrEnable = 1;
    QCOMPARE(dialog.values() == expected, true);
    // One box covers all clocks that are too fast. With 2000 KHz and dividers 1, 1, 4 and 8 the
    // clocks run at 2000, 2000, 500 and 250, so only clocks 0 and 1 are named.
    QCOMPARE(boxes(),
             std::vector<std::string>{"\r\nWARNING\r\nClock 0 Frequency exceeds 1000 KHz\r\n"
                                      "Clock 1 Frequency exceeds 1000 KHz\r\n"});
  }

  void electricalParamsRefusesABadMasterClock() {
    CElectricalParamsDlg dialog(ChipSettingsRecord{});
    dialog.show();
    // Text that is no number is treated like a frequency that is not above 0: OK shows the message
    // and the dialog stays open with the entry in place.
    typeInto(dialog, 1103, QStringLiteral("abc"));
    click(dialog, 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(boxes(),
             std::vector<std::string>{"Please enter a master clock frequency greater than 0 KHz."});
  }

  void setupSimulationCountsAndKeepsABadSettingOpen() {
    CSetupSimulationDlg dialog({0, 0.001, 1e-4, 0, false});
    dialog.show();
    QCOMPARE(child<QLineEdit>(dialog, 1090)->text(), QStringLiteral("0.0001"));
    // Button 3 counts the steps without closing: (0.001 - 0) / 1e-4 = 10.
    click(dialog, 3);
    QCOMPARE(child<QLineEdit>(dialog, 1092)->text(), QStringLiteral("10"));
    // The end time 5e-5 is shorter than one step of 1e-4, so OK shows one box and keeps the dialog
    // open.
    typeInto(dialog, 1005, QStringLiteral("5e-5"));
    click(dialog, 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(boxes().size(), size_t(1));
    typeInto(dialog, 1005, QStringLiteral("0.002"));
    child<QCheckBox>(dialog, 1096)->setChecked(true);
    click(dialog, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The count is worked out again on OK, without button 3: 0.002 / 1e-4 = 20, not the 10 shown
    // before.
    QCOMPARE(dialog.values() == (SetupSimulationValues{0, 0.002, 1e-4, 20, true}), true);
  }

  void radioDialogs() {
    // The current device, index 1, is checked but disabled, so it cannot be picked again. Choosing
    // the other button gives index 0.
    CNewDeviceDlg device(1);
    device.show();
    QVERIFY(child<QRadioButton>(device, 1059)->isChecked());
    QVERIFY(!child<QRadioButton>(device, 1059)->isEnabled());
    QVERIFY(!device.findChild<QAbstractButton*>(QStringLiteral("1067")));
    click(device, 1058);
    click(device, 1);
    QCOMPARE(device.index(), 0);

    // An index of -1 means no port. No button is checked, OK is still accepted, and -1 comes back
    // unchanged.
    CSerialPortDlg port(-1);
    port.show();
    for (int id = 1058; id <= 1065; ++id) QVERIFY(!child<QRadioButton>(port, id)->isChecked());
    click(port, 1066);
    click(port, 1);
    QCOMPARE(port.result(), int(QDialog::Accepted));
    QCOMPARE(port.index(), -1);
    CSerialPortDlg third(2);
    QVERIFY(child<QRadioButton>(third, 1060)->isChecked());

    CSoundDlg sound(0);
    sound.show();
    child<QCheckBox>(sound, 1078)->setChecked(true);
    click(sound, 1067);
    click(sound, 1);
    QCOMPARE(sound.soundOn(), 1);
    // Only the serial port and sound dialogs were asked for help, in that order. The new device
    // dialog has no such button, as checked above.
    QCOMPARE(topics_, (std::vector<int>{1114, 1119}));
  }

  void loadErrorsAndCellUsage() {
    CLoadErrorsDlg errors("Cannot place (G01)\r\nCannot place (F07)\r\n");
    // The text goes in with \r\n but the edit control hands back plain \n between lines.
    QCOMPARE(child<QPlainTextEdit>(errors, 1003)->toPlainText(),
             QStringLiteral("Cannot place (G01)\nCannot place (F07)\n"));
    QCOMPARE(errors.windowTitle(), QStringLiteral("IPmodule Load Errors"));

    // The leading number picks the list, with or without a comma: cell 2 is control 1003. "2, X
    // allocated" becomes a red X, "2 Z" stays black, and "5 Y allocated" appears in none of the
    // four lists.
    CCellUsageDlg usage({"2, X allocated", "5 Y allocated", "2 Z"});
    QCOMPARE(usage.windowTitle(), QStringLiteral("Dialog"));
    QListWidget* cell2 = child<QListWidget>(usage, 1003);
    QCOMPARE(cell2->count(), 2);
    QCOMPARE(cell2->item(0)->text(), QStringLiteral("X"));
    QCOMPARE(cell2->item(0)->foreground().color(), QColor(255, 0, 0));
    QCOMPARE(cell2->item(1)->foreground().color(), QColor(0, 0, 0));
    for (int id : {1001, 1002, 1004}) QCOMPARE(child<QListWidget>(usage, id)->count(), 0);
  }

  void splashClosesOnAClickInThePictureOrEsc() {
    const std::string path = std::string(RUN_LAYOUT_DIR) + "/Quor/splsh16.bmp";
    CSplashDlg splash(path);
    QVERIFY(!splash.picture().isNull());
    QCOMPARE(splash.size(), QSize(806, 606));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // The test waits for the closing timer to start before it sends input, so the checks run
    // against a splash that is fully up.
    QTRY_VERIFY(splash.timerStarted());
    QTest::keyClick(&splash, Qt::Key_Return);
    QVERIFY(splash.isVisible());
    // x = 803 is inside the 806 pixel wide window but beside the picture, so this click is
    // ignored. The one at (10, 10) lands in the picture and closes the splash as accepted.
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(803, 300));
    QVERIFY(splash.isVisible());
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(splash.result(), int(QDialog::Accepted));

    CSplashDlg escaped(path);
    escaped.show();
    // Esc also closes it, but as rejected, so a caller can tell the two ways apart.
    QTest::keyClick(&escaped, Qt::Key_Escape);
    QCOMPARE(escaped.result(), int(QDialog::Rejected));
    QVERIFY(boxes().empty());

    // Without a picture it is empty and still closes by itself.
    CSplashDlg empty("no-such.bmp", nullptr, 50);
    // The box has already been shown by the constructor, before show(). The dialog then closes
    // through its timer and ends as accepted.
    QCOMPARE(boxes(), std::vector<std::string>{"Cannot open file no-such.bmp"});
    empty.show();
    QTRY_COMPARE(empty.result(), int(QDialog::Accepted));
  }

  void toolsMenuKeepsEachSlotsCommand() {
    platform::testing::TempDir dir;
    // Ten slots, of which only 1 and 4 hold a tool. The text before the comma is the menu text.
    platform::testing::writeTextFile(dir.file("quordata/quor.ini"),
                                     "[DynamicToolsMenu]\nToolsMenuItem0=unused\n"
                                     "ToolsMenuItem1=Shell,sh\nToolsMenuItem2=unused\n"
                                     "ToolsMenuItem3=unused\nToolsMenuItem4=Other,sh\n"
                                     "ToolsMenuItem5=unused\nToolsMenuItem6=unused\n"
                                     "ToolsMenuItem7=unused\nToolsMenuItem8=unused\n"
                                     "ToolsMenuItem9=unused\n");
    ToolsMenuTable table;
    table.read(dir.path(), {});
    QMenu menu;
    // The menu starts with entries for slots 0 and 1, named after their command numbers. Slot 0
    // turns out to be unused and its entry goes, while slot 1 keeps its action object and gets a
    // new text.
    menu.addAction(QStringLiteral("Tool Item 0"))->setObjectName(QStringLiteral("32808"));
    QAction* placeholder = menu.addAction(QStringLiteral("Tool Item 1"));
    placeholder->setObjectName(QStringLiteral("32809"));
    populateToolsMenu(menu, table);
    QCOMPARE(menu.actions().size(), 2);
    QCOMPARE(menu.actions()[0], placeholder);
    QCOMPARE(menu.actions()[0]->text(), QStringLiteral("Shell"));
    // A command number follows the slot, not the position in the menu: slot 4 is 32808 + 4 = 32812
    // although it is the second entry.
    QCOMPARE(menu.actions()[1]->objectName(), QStringLiteral("32812"));
    QCOMPARE(menu.actions()[1]->data().toInt(), 32812);
  }
};

OFFSCREEN_QTEST_MAIN(DialogWidgetsTest)
#include "dialogWidgetsTest.moc"
