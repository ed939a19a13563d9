// Writes pictures of the window for people to look at: the default low pass, the band-pass
// elliptic design with its phase, its module list and its report in the print preview, and a
// form with a marked field.

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/testing/offscreenTestMain.h"
#include "sievra/app/CIPmoduleListDlg.h"
#include "sievra/app/CKW20Doc.h"
#include "sievra/app/CKW20View.h"
#include "sievra/app/CMainFrame.h"
#include "sievra/app/PrintCommands.h"

namespace sievra {
namespace {

void save(QWidget& window, const char* name) {
  QDir().mkpath(QStringLiteral(GALLERY_DIR));
  QString path = QStringLiteral(GALLERY_DIR "/%1.png").arg(QString::fromLatin1(name));
  QVERIFY(window.grab().save(path));
  QVERIFY(QFileInfo(path).size() > 0);
}

class GalleryTest : public QObject {
  Q_OBJECT

 private slots:
  void pictures() {
    CKW20Doc document;
    CMainFrame frame(document);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    save(frame, "default");

    CKW20View& view = frame.view();
    qobject_cast<QRadioButton*>(view.control(BandPassButton))->click();
    qobject_cast<QRadioButton*>(view.control(EllipticButton))->click();
    qobject_cast<QCheckBox*>(view.control(PhaseDegreesBox))->click();
    save(frame, "bandpass_elliptic");

    CIPmoduleListDlg list(&frame);
    list.setTable(view.form().result().ipmoduleTable);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    save(list, "module_list");
    list.close();

    // The preview of the report, on a PDF printer so that no printer of this machine is asked.
    QTemporaryDir dir;
    QPrinter& printer = frame.printing().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("preview.pdf")));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QPrintPreviewDialog preview(&printer, &frame);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&frame](QPrinter* target) { frame.printing().renderReport(*target, 1, 2); });
    preview.resize(1100, 760);
    auto* pages = preview.findChild<QPrintPreviewWidget*>();
    QVERIFY(pages);
    pages->setViewMode(QPrintPreviewWidget::AllPagesView);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QTRY_COMPARE(pages->pageCount(), 2);
    pages->fitInView();
    QTest::qWait(50);
    save(preview, "print_preview");
    preview.close();

    auto* ripple = qobject_cast<QLineEdit*>(view.control(RippleEdit));
    ripple->setText(QStringLiteral("0"));
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(ripple, &focusOut);
    QVERIFY(!view.form().designValid());
    save(frame, "marked");
    document.setModified(false);
  }
};

}  // namespace
}  // namespace sievra

OFFSCREEN_QTEST_MAIN(sievra::GalleryTest)
#include "galleryTest.moc"
