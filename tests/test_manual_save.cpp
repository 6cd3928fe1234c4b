// "Save Cancel" and "Save Locator+": the page text through select-all, copy and the clipboard.
#include "capture/ExchangeFiles.h"
#include "html/FixtureSite.h"
#include "support/CaptureRig.h"
#include "support/FixtureBrowser.h"

#include <QDir>
#include <QTest>

using namespace capture;
using Command = platform::Browser::Command;

// Each slot drives CopyPageText, SaveCancelClicked or SaveLocatorClicked against a scripted or
// fixture browser and a memory clipboard, then checks the files written, the tip, its colour and
// the browser commands sent.
class TestManualSave : public QObject {
    Q_OBJECT

private slots:
    void copyPageText();
    void copyNeverArrives();
    void saveCancelHead_data();
    void saveCancelHead();
    void saveCancelFixturePage();
    void saveCancelOutsideCodePage();
    void pageOfAnotherSiteRefused_data();
    void pageOfAnotherSiteRefused();
    void briefRequestPage_data();
    void briefRequestPage();
    void briefPageAppendedWithoutNumber();
    void outgoingDisplay_data();
    void outgoingDisplay();
    void saveLocatorOutsideCodePage();
    void failures_data();
    void failures();
};

namespace {

// Failures that come from writing the file append "\r\n" and saveFailureText(path) to this tip; a
// clipboard that never brings the text leaves it alone.
const QString kCancelError = QStringLiteral(
    "There was an error while trying to save this Page to Cancel.txt.  You may need to update "
    "this request manually to Not Filled.");
// Appears alone, with the colour left black, when the page text can't be parsed or the browser
// refuses; a failed file write adds the path's saveFailureText and turns the tip red.
const QString kLocatorError = QStringLiteral(
    "There was an error while trying to save this Page.  You may need to enter data for this "
    "request manually in Solvenna.");

// clipboard is declared before browser, so it is already built when browser is constructed with
// it; a nullopt page text stands for a page with nothing to select.
struct Button {
    explicit Button(const std::optional<QString>& text) { browser.pageText = text; }
    MemoryClipboard clipboard;
    ScriptedBrowser browser{clipboard};
};

}  // namespace

void TestManualSave::copyPageText()
{
    Button b(QStringLiteral("page"));
    b.clipboard.setText(QStringLiteral("old"));
    // The old clipboard text is replaced by the page's after SelectAll then Copy.
    QCOMPARE(CopyPageText(b.browser, b.clipboard), QStringLiteral("page"));
    QCOMPARE(b.browser.commands, (QList<Command>{Command::SelectAll, Command::Copy}));

    // A page without text selects nothing: the clipboard is cleared and nothing copied.
    Button none(std::nullopt);
    none.clipboard.setText(QStringLiteral("old"));
    QCOMPARE(CopyPageText(none.browser, none.clipboard), QString());
    QVERIFY(!none.clipboard.hasText());
    // With no text, Copy is never issued.
    QCOMPARE(none.browser.commands, QList<Command>{Command::SelectAll});
}

void TestManualSave::copyNeverArrives()
{
    // Another program keeps the clipboard: the page's own text never comes.
    struct ForeignClipboard : MemoryClipboard {
        // Never yields the page's own text, so the save gives up with kCancelError and writes
        // nothing.
        std::optional<QString> waitForOwnText() override { return std::nullopt; }
    };
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    ForeignClipboard clipboard;
    ScriptedBrowser browser(clipboard);
    browser.pageText = QStringLiteral("DOCLINE Requests Updated\r\n92345670 Canceled\r\n");
    SaveCancelClicked(rig.env, browser, clipboard);
    QCOMPARE(rig.exchangeFiles(), QStringList());
    QCOMPARE(rig.ui.tips, kCancelError);
    // The page is left selected after this failure.
    QVERIFY(browser.selected);
}

void TestManualSave::saveCancelHead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("saved");
    // Small letters match: the heading's case is ignored.
    QTest::newRow("small letters at the start")
        << "docline requests updated - Aug 18, 2010\r\n92345670 Canceled" << true;
    // Sixteen characters come before the heading, so it starts at character 17 and is accepted;
    // one more character (row below) puts it at 18 and the page is refused.
    QTest::newRow("at character 17") << "0123456789abcdefDOCLINE Requests Updated" << true;
    QTest::newRow("at character 18") << "0123456789abcdefgDOCLINE Requests Updated" << false;
    // An empty page saves nothing and leaves the tip untouched.
    QTest::newRow("empty page") << "" << false;
}

void TestManualSave::saveCancelHead()
{
    QFETCH(QString, text);
    QFETCH(bool, saved);
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    Button b(text);
    SaveCancelClicked(rig.env, b.browser, b.clipboard);
    const QString path = rig.borrowPath(QStringLiteral("Cancel.txt"));
    if (saved) {
        // The file holds the page text as Latin-1 bytes followed by "\r\n".
        QCOMPARE(PlatformRig::readBytes(path), text.toLatin1() + "\r\n");
        QCOMPARE(rig.ui.tips, QStringLiteral("Cancel Has Been Recorded For Items on This Page!"));
    } else {
        QCOMPARE(rig.exchangeFiles(), QStringList());
        QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));
    }
    // The same three commands are sent whether or not the page was saved, so the selection is
    // always cleared.
    QCOMPARE(b.browser.commands,
             (QList<Command>{Command::SelectAll, Command::Copy, Command::ClearSelection}));
    QCOMPARE(b.clipboard.text(), text);
}

void TestManualSave::saveCancelFixturePage()
{
    const html::FixtureSite site(QStringLiteral(ZID_STANDIN_PAGES),
                                 QStringLiteral(ZID_SOURCE_DIR "/standin/routes.txt"));
    MemoryClipboard clipboard;
    FixtureBrowser browser(&site, &clipboard);
    browser.navigate(QStringLiteral("/docline/requests/status/statuscancel.cfm?Updated=1"));
    CaptureRig rig;
    // The settings name the fixture site's host, so its pages count as DOCLINE's and are saved.
    rig.mod.gDoclineHTTP = QStringLiteral("http://standin.test/docline/index.cfm");
    SaveCancelClicked(rig.env, browser, clipboard);
    QCOMPARE(rig.borrowFile(QStringLiteral("Cancel.txt")),
             browser.pageText().toLatin1() + "\r\n");
    QVERIFY(browser.pageText().startsWith(QLatin1String("DOCLINE Requests Updated")));
    QVERIFY(!browser.isSelected());
}

void TestManualSave::pageOfAnotherSiteRefused_data()
{
    QTest::addColumn<bool>("cancel");  // else Save Locator+
    QTest::addColumn<QString>("path");
    QTest::newRow("Save Cancel") << true << "/docline/requests/status/statuscancel.cfm?Updated=1";
    QTest::newRow("Save Locator+ on a full display")
        << false << "/docline/requests/status/status.cfm?Type=display";
}

void TestManualSave::pageOfAnotherSiteRefused()
{
    QFETCH(bool, cancel);
    QFETCH(QString, path);
    // DOCLINE's pages, served from a site that the settings do not name as DOCLINE's.
    const html::FixtureSite site(QStringLiteral(ZID_STANDIN_PAGES),
                                 QStringLiteral(ZID_SOURCE_DIR "/standin/routes.txt"),
                                 QStringLiteral("https://elsewhere.test:8443"));
    MemoryClipboard clipboard;
    FixtureBrowser browser(&site, &clipboard);
    browser.navigate(path);
    CaptureRig rig;
    rig.mod.gDoclineHTTP = QStringLiteral("https://elsewhere.test/docline/index.cfm");
    rig.ui.tips = QStringLiteral("guidance");
    if (cancel)
        SaveCancelClicked(rig.env, browser, clipboard);
    else
        SaveLocatorClicked(rig.env, browser, clipboard);
    QCOMPARE(rig.exchangeFiles(), QStringList());
    QCOMPARE(rig.routedTexts, QStringList());
    QCOMPARE(rig.ui.tips, QStringLiteral("Nothing Saved: This Page Comes From "
                                         "https://elsewhere.test:8443, Not From DOCLINE."));
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
    // Nothing was selected or the selection was cleared: the page ends unselected.
    QVERIFY(!browser.isSelected());
}

void TestManualSave::saveCancelOutsideCodePage()
{
    CaptureRig rig;
    Button b(QString::fromUtf8("DOCLINE Requests Updated\r\n\u0141\u00f3d\u017a 92345670"));
    SaveCancelClicked(rig.env, b.browser, b.clipboard);
    // Ł and ź have no Latin-1 byte, so the write fails and Cancel.txt holds no bytes.
    QCOMPARE(rig.borrowFile(QStringLiteral("Cancel.txt")), QByteArray());
    QVERIFY2(rig.ui.tips.startsWith(kCancelError + QStringLiteral("\r\n")
                                    + saveFailureText(rig.borrowPath("Cancel.txt"), QString())),
             qPrintable(rig.ui.tips));
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
    QVERIFY(b.browser.selected);  // the failure leaves the page selected
}

void TestManualSave::briefRequestPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("result");
    // The request number is taken from the "Result:" line and ends at the first blank.
    QTest::newRow("Result: line")
        << "DOCLINE Request - Journal\r\n\r\n  Result: 62345678 Request created  \r\nPatron: Doe"
        << "62345678" << true;
    // Lower-case "result:" is not taken as the Result line; the number comes from the line
    // beginning with digits and the tip asks for the Full Display button.
    QTest::newRow("Result: in small letters, then a numeric line")
        << "DOCLINE Request - Journal\r\nresult: 111 x\r\n62345679 routed to OTHRLB\r\n"
        << "62345679" << false;
    // White space that is not a blank stays out of the file's name.
    QTest::newRow("Result: and the number in cells of their own")
        << "DOCLINE Request - Journal\r\nResult:\t62345678 Request created\r\n" << "62345678"
        << true;
    QTest::newRow("number followed by a no-break space")
        << "DOCLINE Request - Journal\r\n62345679\u00A0 routed to OTHRLB\r\n" << "62345679"
        << false;
}

void TestManualSave::briefRequestPage()
{
    QFETCH(QString, text);
    QFETCH(QString, number);
    QFETCH(bool, result);
    CaptureRig rig;
    // A 400-byte file already exists under that name; the save must replace it whole, not append.
    const QString path = rig.borrowPath(number + QStringLiteral(".txt"));
    PlatformRig::writeBytes(path, QByteArray(400, 'x'));
    Button b(text);
    SaveLocatorClicked(rig.env, b.browser, b.clipboard);
    // Unlike Cancel.txt, no "\r\n" is added after the text.
    QCOMPARE(PlatformRig::readBytes(path), text.toLatin1());
    QCOMPARE(rig.exchangeFiles(), QStringList{"DIVizera/" + number + ".txt"});
    QCOMPARE(rig.ui.tips,
             QStringLiteral("Brief Request Info Saved to File:  ") + path + QStringLiteral("\r\n")
                 + (result ? QStringLiteral("Click on the Request Number below to save the "
                                            "complete data set.")
                           : QStringLiteral("Click on the 'Full Display' Button below to save "
                                            "the complete data set.")));
    // The text is routed exactly once.
    QCOMPARE(rig.routedTexts, QStringList{text});
    QVERIFY(!b.browser.selected);
}

void TestManualSave::briefPageAppendedWithoutNumber()
{
    // The only numbered line is the last piece, after the last line end: not examined.
    CaptureRig rig;
    const QString text = QStringLiteral("DOCLINE Request - Journal\r\nStatus\r\n62345680 routed");
    Button b(text);
    SaveLocatorClicked(rig.env, b.browser, b.clipboard);
    // Clicking twice appends: 0000SDat.txt, the name used when no number is found, holds the text
    // twice.
    SaveLocatorClicked(rig.env, b.browser, b.clipboard);
    const QString path = rig.borrowPath(QStringLiteral("0000SDat.txt"));
    QCOMPARE(PlatformRig::readBytes(path), (text + text).toLatin1());
    QVERIFY(rig.ui.tips.contains(QStringLiteral("Saved to File:  ") + path + "\r\n"));
}

void TestManualSave::outgoingDisplay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");  // "": nothing written
    QTest::addColumn<QString>("number");
    // The number lies between two asterisks, with leading blanks or a line end allowed before the
    // first one.
    QTest::newRow("numeric") << "   *12345678*  BORROW  Journal Article\r\nTitle: Demo\r\n"
                             << "DIVizera/SVPBData.txt" << "12345678";
    QTest::newRow("after a line end")
        << "\r\n*12345678*  BORROW  Journal Article\r\nTitle: Demo\r\n" << "DIVizera/SVPBData.txt"
        << "12345678";
    // Characters 2 to 5 are digits but a later one isn't, so the record goes to PartialRecs.txt
    // under ZUVudo; "borrow" in small letters is accepted.
    QTest::newRow("digits 2 to 5, then not numeric")
        << "*1234X678* borrow\r\nTitle" << "ZUVudo/PartialRecs.txt" << "1234X678";
    // A letter anywhere in characters 2 to 5 means nothing is saved.
    QTest::newRow("characters 2 to 5 not numeric") << "*12A45678* BORROW\r\n" << "" << "";
    QTest::newRow("character 5 not numeric") << "*123A5678* BORROW\r\n" << "" << "";
    // BORROW lies only past the head, so the page is not treated as an outgoing display.
    QTest::newRow("no BORROW in the head")
        << "*12345678* LEND " + QString(40, u'x') + "BORROW" << "" << "";
}

void TestManualSave::outgoingDisplay()
{
    QFETCH(QString, text);
    QFETCH(QString, file);
    QFETCH(QString, number);
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    rig.ui.visible[core::Tool::SaveLocator] = true;
    Button b(text);
    SaveLocatorClicked(rig.env, b.browser, b.clipboard);
    QVERIFY(!b.browser.selected);
    // When nothing is written, the tip stays and the Save Locator+ tool stays shown.
    if (file.isEmpty()) {
        QCOMPARE(rig.exchangeFiles(), QStringList());
        QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));
        QVERIFY(rig.ui.toolVisible(core::Tool::SaveLocator));
        return;
    }
    const QString path = rig.mod.gHostRoot + file;
    QCOMPARE(rig.exchangeFiles(), QStringList{file});
    // The outgoing record gets "\r\n" before and after the text.
    QCOMPARE(PlatformRig::readBytes(path), "\r\n" + text.toLatin1() + "\r\n");
    QCOMPARE(rig.ui.tips, QStringLiteral("Full Request Info for Outgoing Requests Beginning with "
                                         "Number: ")
                              + number + QStringLiteral("  Saved to:  ") + path
                              + QStringLiteral("\r\n[Click this box to restore a hidden Patron "
                                               "List.]"));
    // A successful save hides the Save Locator+ tool and routes no text.
    QVERIFY(!rig.ui.toolVisible(core::Tool::SaveLocator));
    QCOMPARE(rig.routedTexts, QStringList());
}

void TestManualSave::saveLocatorOutsideCodePage()
{
    CaptureRig rig;
    Button b(QString::fromUtf8("*12345678* BORROW\r\nTitle: \u0141\u00f3d\u017a #5.\r\nend"));
    SaveLocatorClicked(rig.env, b.browser, b.clipboard);
    QCOMPARE(rig.borrowFile(QStringLiteral("SVPBData.txt")),
             QByteArray("\r\n*12345678* BORROW\r\nTitle: \xf3" "d 5\r\nend\r\n"));
    QVERIFY(rig.ui.tips.startsWith(QLatin1String("Full Request Info")));
}

void TestManualSave::failures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("removeFolder");
    QTest::addColumn<QString>("failedPath");  // "": the message alone, colour unchanged
    // The number must be followed by a blank; ending the line there makes the page unparseable.
    QTest::newRow("Result: without a blank after the number")
        << "DOCLINE Request - x\r\nResult: 62345678\r\n" << false << false << "";
    QTest::newRow("numeric line without a blank")
        << "DOCLINE Request - x\r\n62345678\r\n" << false << false << "";
    QTest::newRow("outgoing display without a second asterisk")
        << "*12345678 BORROW Journal\r\n" << false << false << "";
    QTest::newRow("browser refuses the commands") << "*12345678* BORROW\r\n" << true << false << "";
    // Removing the exchange folder makes the write itself fail.
    QTest::newRow("exchange folder gone")
        << "*12345678* BORROW\r\n" << false << true << "DIVizera/SVPBData.txt";
}

void TestManualSave::failures()
{
    QFETCH(QString, text);
    QFETCH(bool, refuse);
    QFETCH(bool, removeFolder);
    QFETCH(QString, failedPath);
    CaptureRig rig;
    if (removeFolder)
        QVERIFY(QDir(rig.mod.gBorrowFolder).removeRecursively());
    rig.ui.visible[core::Tool::SaveLocator] = true;
    Button b(text);
    b.browser.refuse = refuse;
    SaveLocatorClicked(rig.env, b.browser, b.clipboard);
    QCOMPARE(rig.exchangeFiles(), QStringList());
    QVERIFY(rig.ui.toolVisible(core::Tool::SaveLocator));
    // ClearSelection can appear only in the refused-commands row; every other failure leaves the
    // page selected.
    QVERIFY(!b.browser.commands.contains(Command::ClearSelection) || refuse);
    QCOMPARE(rig.routedTexts, QStringList());
    if (failedPath.isEmpty()) {
        QCOMPARE(rig.ui.tips, kLocatorError);
        QCOMPARE(rig.ui.color, QColor(Qt::black));
    } else {
        QVERIFY(rig.ui.tips.startsWith(
            kLocatorError + "\r\n" + saveFailureText(rig.mod.gHostRoot + failedPath, QString())));
        QCOMPARE(rig.ui.color, QColor(255, 0, 0));
    }
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestManualSave)
#include "test_manual_save.moc"
