// The whole program on the DOCLINE stand-in with the real browser engine: the captures it makes
// by itself as pages load, and the "Save Locator+" and "Save Cancel" buttons.
#include "browser/Browser.h"
#include "platform/Text.h"
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using enginetest::waitUntil;

namespace {

// The home page's tips text as startOnHome expects it, compared whole, with the double spaces
// after each sentence. Any change in that text makes every test's start time out after 30 s.
const QString kHomeText = QStringLiteral(
    "Use DOCLINE Menu Items To Navigate Through System.  And To Log Out.  Check Here For Notes "
    "And File Save Activity.");
// A status search with filter1=d and filter2=b. Tests load it before a status receipt or before
// statuscancel.cfm, so those pages follow a borrowing search. saveCancelRecordsConfirmation checks
// that this page brings up cmdSaveCancel.
const QString kBorrowSearch =
    QStringLiteral("/docline/requests/status/status.cfm?Type=search&filter1=d&filter2=b");

// Starts the program on the stand-in and waits for the home page of its own log-on.
void startOnHome(ProgramRig& p)
{
    // QVERIFY2 returns only from this helper, not from the test that called it. Callers must check
    // QTest::currentTestFailed() afterwards, as startAndLoad and
    // captureRecordsRowsAsShownAtItsEvent do.
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    // Polls through waitUntil for up to 30000 ms. On timeout the failure message shows what the
    // tips area held instead of the home text.
    QVERIFY2(waitUntil([&] { return p.portal()->tipsText() == kHomeText; }, 30000),
             qPrintable(p.portal()->tipsText()));
}

// Loads one path on the running program. A failure marks the test failed with p.error() as its
// message and returns only from here.
void load(ProgramRig& p, const QString& path)
{
    QVERIFY2(p.load(path), qPrintable(p.error()));
}

// Starts the program and loads the stand-in addresses in turn; false once a step failed.
bool startAndLoad(ProgramRig& p, const QStringList& paths)
{
    // A failed start is caught by the first loop pass, so no path is loaded after it.
    startOnHome(p);
    for (const QString& path : paths) {
        // Stops at the first failed step, so later pages never load onto a page that did not
        // arrive. For example, if the first of two paths fails, the second is skipped.
        if (QTest::currentTestFailed())
            break;
        load(p, path);
    }
    // With an empty list, only the start's outcome decides the result. Callers return at once on
    // false, because the failure is already recorded.
    return !QTest::currentTestFailed();
}

// Expected file contents are written as QString and turned into the bytes the program writes. If
// the text has no Windows-1252 form, the marker bytes make the comparison fail visibly.
QByteArray cp1252(const QString& text)
{
    return platform::encodeCp1252(text).value_or(QByteArray("<not Windows-1252>"));
}

// Copies the widget's rows in display order into a QStringList, so QCOMPARE can print both lists
// when they differ.
QStringList listItems(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// The routed patron not yet known is in the list, in order, and at the end of the patron file.
void checkSmithAdded(ProgramRig& p)
{
    // Smith, Ann [3003] is the routed patron absent from the starting list. The capture adds her
    // third, after the two patrons already known.
    QCOMPARE(listItems(*p.portal()->List1),
             QStringList({QStringLiteral("Doe, Jane [1001]"), QStringLiteral("Roe, Richard [2002]"),
                          QStringLiteral("Smith, Ann [3003]")}));
    // The patron file holds one name per line, each ending in CRLF, including the last one.
    QCOMPARE(PlatformRig::readBytes(p.rig.appFolder() + QStringLiteral("/SVPPats.txt")),
             QByteArray("Doe, Jane [1001]\r\nRoe, Richard [2002]\r\nSmith, Ann [3003]\r\n"));
}

}  // namespace

// Runs the captures and the two save buttons end to end. Each slot makes its own ProgramRig, so no
// program state carries between tests. Each slot ending in _data supplies the rows that the slot
// of the same name without the suffix fetches with QFETCH.
class TestCapture : public QObject {
    Q_OBJECT
private slots:
    void capturesRequestDataAsPagesLoad_data();
    void capturesRequestDataAsPagesLoad();
    void capturesBriefReceiptWithRoutedPatrons();
    void briefReceiptNamedByTheNumberAlone_data();
    void briefReceiptNamedByTheNumberAlone();
    void saveLocatorOnRefusedFullDisplay();
    void saveLocatorOnBuildTransaction();
    void saveCancelRecordsConfirmation();
    void saveOnEmptyPageDoesNothingAtOnce_data();
    void saveOnEmptyPageDoesNothingAtOnce();
    void failedWriteLeavesFileAsItWas_data();
    void failedWriteLeavesFileAsItWas();
    void captureRecordsRowsAsShownAtItsEvent();
};

// One row per page whose load alone triggers a capture. "before" is an optional page loaded first,
// and "billTo" fills the Bill to field of the expected first table.
void TestCapture::capturesRequestDataAsPagesLoad_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("file");     // in the data root
    QTest::addColumn<QString>("heading");  // the first table's first two rows
    QTest::addColumn<QString>("billTo");
    QTest::addColumn<QString>("report");   // %1: the file's path

    // A full display reached directly. Its report has two more lines after the path: the patron
    // list hint and the print hint.
    QTest::newRow("full display")
        << QString() << "/docline/requests/status/statusFrame.cfm?DOCID=32345678"
        << "DIVizera/SVPBData.txt"
        << "*32345678* BORROW Journal Article Status: Shipped\r\nShipped 08/20/2024" << "DEMOLB"
        << "Full Request Info for Outgoing Requests Beginning with Number: 32345678  Saved to:  "
           "%1\r\n[Click this box to restore a hidden Patron List.]\r\n"
           "Right-Click This Page, Then Select Print to Print a Copy.";
    // The status receipt is loaded after kBorrowSearch. Its report says "Requests" without
    // "Outgoing" and has no further lines.
    QTest::newRow("status receipt after a borrowing search")
        << kBorrowSearch
        << "/docline/requests/status/status.cfm?Type=receipt&Program=Doc&req_seq=12345678"
        << "DIVizera/SVPBData.txt"
        << "*12345678* BORROW Journal Article Status: Received\r\nReceived 08/18/2024" << "DEMOLB"
        << "Full Request Info for Requests Beginning with Number: 12345678  Saved to:  %1";
    // The request receipt writes into a different folder from the two borrowing rows. Its report
    // uses "#" where the others say "Number:".
    QTest::newRow("request receipt")
        << QString() << "/docline/requests/receipt/receiptFrame.cfm?Program=Doc"
        << "ZUVudo/SVPLData.txt"
        << "*42345678* LEND Journal Article Receipt\r\nReceived from OTHRLB" << "OTHRLB"
        << "Request Info for Incoming Requests Beginning with # 42345678  Saved to:  %1";
}

void TestCapture::capturesRequestDataAsPagesLoad()
{
    QFETCH(QString, before);
    QFETCH(QString, page);
    QFETCH(QString, file);
    QFETCH(QString, heading);
    QFETCH(QString, billTo);
    QFETCH(QString, report);

    ProgramRig p;
    // An empty "before" loads the page alone. Otherwise the earlier page is loaded first, then the
    // page under test.
    if (!startAndLoad(p, before.isEmpty() ? QStringList{page} : QStringList{before, page}))
        return;

    // The three tables in order, each between two line ends, written once.
    const QString tables[] = {
        heading + "\r\nRequested by:\tDEMOLB - Demo Medical Library\r\nBill to:    " + billTo
            + "\tPatron: Doe, Jane [1001]\r\nNeed by:\t12/31/2026",
        "Title:\tJournal of Demonstration Medicine\r\nArticle:\tStand-in pages for testing\r\n"
        "Author:\tRoe R\r\nYear/Vol/Pages:\t2024 ; 12 : 34-56",
        "Routing\tLIBID\tAction\r\n1\tOTHRLB\tReceived",
    };
    // Each table gets a CRLF before and after it, so adjacent tables are separated by two CRLFs.
    // For example, tables A, B and C give "\r\nA\r\n\r\nB\r\n\r\nC\r\n".
    QString record;
    for (const QString& table : tables)
        record += "\r\n" + table + "\r\n";
    // The data root and the row's relative file are joined as they stand, with nothing added
    // between them.
    const QString path = p.rig.dataRoot() + file;
    // The exchange lists exactly this one file, so the capture wrote no second file.
    QCOMPARE(p.exchangeFiles(), QStringList{file});
    // The record is compared as bytes after Windows-1252 encoding, which is how the file is
    // expected on disk.
    QCOMPARE(PlatformRig::readBytes(path), cp1252(record));
    // The row's report has %1 where the full path appears; arg() fills it in before the
    // comparison.
    QCOMPARE(p.portal()->tipsText(), report.arg(path));
}

void TestCapture::capturesBriefReceiptWithRoutedPatrons()
{
    ProgramRig p;
    if (!startAndLoad(p, {"/docline/requests/borrow/createJournalTransaction.cfm"}))
        return;

    // p.borrowFile gives the full path of a file in the borrowing folder. The receipt file is
    // named by the request number.
    const QString path = p.borrowFile(QStringLiteral("62345678.txt"));
    QCOMPARE(p.exchangeFiles(), QStringList{QStringLiteral("DIVizera/62345678.txt")});
    // Each routed patron gets its own line. The closing sentence has no line end after it.
    QCOMPARE(PlatformRig::readBytes(path),
             QByteArray("Request 62345678 was routed to OTHRLB for Doe, Jane [1001]\r\n"
                        "Request 62345678 was routed to OTHRLB for Smith, Ann [3003]\r\n"
                        "Keep this receipt for your records."));
    // The report appends the "Added ... To List of Patrons..." note because Smith is new to the
    // patron list. checkSmithAdded then checks the list and the file themselves.
    QCOMPARE(p.portal()->tipsText(),
             "Brief Request Info Saved to File:  " + path
                 + "\r\nClick on the Request Number below to save the complete data set."
                   "  Added  Smith, Ann [3003]  To List of Patrons...");
    checkSmithAdded(p);
}

void TestCapture::briefReceiptNamedByTheNumberAlone_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("receipt");
    QTest::addColumn<QString>("click");  // the report's second line
    // The number is followed by a no-break space in the page. This receipt's report asks for the
    // Full Display button and runs the patron list hint straight on, with no line end.
    QTest::newRow("number followed by &nbsp;")
        << "/docline/requests/borrow/createJournalTransaction.cfm?UI=66666666" << "62345679"
        << QByteArray("Request 62345679 was routed to OTHRLB for Doe, Jane [1001]\r\n"
                      "Keep this receipt for your records.")
        << "Click on the 'Full Display' Button below to save the complete data set."
           "[Click this box to restore a hidden Patron List.]";
    // "Result:" and the number sit in separate cells, so the engine's text puts a tab between
    // them.
    QTest::newRow("Result: in a cell of its own")
        << "/docline/requests/borrow/createJournalTransaction.cfm?UI=77777777" << "62345682"
        << QByteArray("Request 62345682 was routed to OTHRLB for Roe, Richard [2002]\r\n"
                      "Keep this receipt for your records.")
        << "Click on the Request Number below to save the complete data set.";
}

void TestCapture::briefReceiptNamedByTheNumberAlone()
{
    QFETCH(QString, page);
    QFETCH(QString, number);
    QFETCH(QByteArray, receipt);
    QFETCH(QString, click);
    ProgramRig p;
    if (!startAndLoad(p, {page}))
        return;

    // The engine's text of the number carries a no-break space, or the tab between two cells;
    // neither reaches the file's name.
    const QString path = p.borrowFile(number + QStringLiteral(".txt"));
    // Only the bare number plus ".txt" names the file, with no trailing space or tab.
    QCOMPARE(p.exchangeFiles(), QStringList{"DIVizera/" + number + ".txt"});
    QCOMPARE(PlatformRig::readBytes(path), receipt);
    // The second line of the report differs per row. The first line is the same for both.
    QCOMPARE(p.portal()->tipsText(), "Brief Request Info Saved to File:  " + path + "\r\n" + click);
}

void TestCapture::saveLocatorOnRefusedFullDisplay()
{
    ProgramRig p;
    if (!startAndLoad(p, {"/docline/requests/status/status.cfm?Type=locator"}))
        return;
    // The capture could not read the display: it says so and offers the button.
    QCOMPARE(p.rig.dialogs.boxes.size(), 1);
    QCOMPARE(p.rig.dialogs.boxes.at(0).title, QStringLiteral("Cannot Save Automatically"));
    QCOMPARE(p.rig.dialogs.beeps, 1);
    QCOMPARE(p.exchangeFiles(), QStringList());
    // The button must be both shown and enabled for the click below to act.
    QVERIFY(p.portal()->cmdSaveLocator->isVisible());
    QVERIFY(p.portal()->cmdSaveLocator->isEnabled());

    // The click saves the page on demand, in place of the refused capture.
    p.portal()->cmdSaveLocator->click();

    // The locator display is saved under the generic borrowing file name, not under the request
    // number.
    const QString path = p.borrowFile(QStringLiteral("SVPBData.txt"));
    QCOMPARE(p.exchangeFiles(), QStringList{QStringLiteral("DIVizera/SVPBData.txt")});
    // The main frame's text only (not the menu frame), between two line ends.
    QCOMPARE(PlatformRig::readBytes(path),
             QByteArray("\r\n\r\n*32345690* BORROW Monograph (Locator+) Status: Shipped\r\n"
                        "Shipped 08/21/2024\r\n"
                        "Requested by:\tDEMOLB - Demo Medical Library\r\n"
                        "Bill to:    DEMOLB\tPatron: Doe, Jane [1001]\r\n"
                        "Need by:\t12/31/2026\r\n"
                        "Title:\tJournal of Demonstration Medicine\r\n"
                        "Article:\tStand-in pages for testing\r\n"
                        "Author:\tRoe R\r\n"
                        "Year/Vol/Pages:\t2024 ; 12 : 34-56\r\n"
                        "Routing\tLIBID\tAction\r\n"
                        "1\tOTHRLB\tReceived\r\n"));
    // The report for this button has no print hint, unlike the capture of a full display.
    QCOMPARE(p.portal()->tipsText(),
             "Full Request Info for Outgoing Requests Beginning with Number: 32345690  Saved to:  "
                 + path + "\r\n[Click this box to restore a hidden Patron List.]");
    // A successful save hides the button again.
    QVERIFY(!p.portal()->cmdSaveLocator->isVisible());
}

void TestCapture::saveLocatorOnBuildTransaction()
{
    ProgramRig p;
    if (!startAndLoad(p, {"/docline/requests/borrow/buildTransaction.cfm"}))
        return;
    // The build page offers the button as soon as it loads, with no prompt first.
    QVERIFY(p.portal()->cmdSaveLocator->isVisible());

    // The click copies the page text and saves it under the request number.
    p.portal()->cmdSaveLocator->click();

    // Named after the number on the "Result:" line; the page text as copied.
    const QString path = p.borrowFile(QStringLiteral("62345690.txt"));
    QCOMPARE(p.exchangeFiles(), QStringList{QStringLiteral("DIVizera/62345690.txt")});
    // The text keeps the blank lines between paragraphs as copied, and it has no line end after
    // its last line.
    QCOMPARE(PlatformRig::readBytes(path),
             QByteArray("DOCLINE Request - Manual Entry\r\n"
                        "Result:62345690 Request created\r\n\r\n"
                        "Request 62345690 was routed to OTHRLB for Smith, Ann [3003]\r\n\r\n"
                        "Click on the request number for the full display: 62345690"));
    // The same brief receipt report as the automatic capture, including the new-patron note.
    QCOMPARE(p.portal()->tipsText(),
             "Brief Request Info Saved to File:  " + path
                 + "\r\nClick on the Request Number below to save the complete data set."
                   "  Added  Smith, Ann [3003]  To List of Patrons...");
    checkSmithAdded(p);
}

void TestCapture::saveCancelRecordsConfirmation()
{
    ProgramRig p;
    if (!startAndLoad(p, {kBorrowSearch}))
        return;
    // The button must already be shown by the search, before the update page loads.
    QVERIFY(p.portal()->cmdSaveCancel->isVisible());  // offered by the borrowing search
    // The button stays from the search to the update page. A failed load ends the test at the next
    // check.
    load(p, QStringLiteral("/docline/requests/status/statuscancel.cfm?Updated=1"));
    if (QTest::currentTestFailed())
        return;

    p.portal()->cmdSaveCancel->click();

    // Cancel.txt is the only file written, and it goes to the borrowing folder.
    QCOMPARE(p.exchangeFiles(), QStringList{QStringLiteral("DIVizera/Cancel.txt")});
    QCOMPARE(PlatformRig::readBytes(p.borrowFile(QStringLiteral("Cancel.txt"))),
             QByteArray("DOCLINE Requests Updated\r\n"
                        "Request Number\tAction\r\n"
                        "92345670\tCanceled\r\n"
                        "92345671\tCanceled\r\n"));
    // The confirmation replaces the whole tips text, with no path in it.
    QCOMPARE(p.portal()->tipsText(),
             QStringLiteral("Cancel Has Been Recorded For Items on This Page!"));
}

void TestCapture::saveOnEmptyPageDoesNothingAtOnce_data()
{
    QTest::addColumn<QString>("offeredBy");  // the page that shows the button
    QTest::addColumn<bool>("cancel");
    // "cancel" picks which button is clicked; offeredBy is the page that brings that button up.
    QTest::newRow("Save Cancel") << kBorrowSearch << true;
    QTest::newRow("Save Locator+") << "/docline/requests/borrow/buildTransaction.cfm" << false;
}

void TestCapture::saveOnEmptyPageDoesNothingAtOnce()
{
    QFETCH(QString, offeredBy);
    QFETCH(bool, cancel);
    ProgramRig p;
    if (!startAndLoad(p, {offeredBy}))
        return;
    // DocumentEvents is attached before navigating, so the top-level load of the blank page cannot
    // be missed.
    enginetest::DocumentEvents events(*p.windows->browser());
    // The blank page is loaded through the browser, not through load(). That leaves the button
    // from the earlier page visible and enabled.
    p.windows->browser()->navigate(QStringLiteral("about:blank"));
    QVERIFY2(events.waitForTopLevel(), qPrintable(events.describe()));
    QPushButton* button = cancel ? p.portal()->cmdSaveCancel : p.portal()->cmdSaveLocator;
    QVERIFY(button->isVisible() && button->isEnabled());
    // The tips text is kept so the test can show that the click left it unchanged.
    const QString tips = p.portal()->tipsText();
    // Known text is put on the system clipboard first, so that an empty clipboard afterwards shows
    // the click cleared it.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied before"));
    // Waits long enough to tell apart from the click's own work: a copy waited for would hang.
    auto* browser = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    // Raising both timeouts to 60000 ms means a click that waits for a copy would take at least 60
    // s. The 30000 ms bound below then tells such a wait apart from the click's normal work.
    browser->setCommandTimeout(60000);
    p.clipboard.setWaitTimeout(60000);

    QElapsedTimer clock;
    clock.start();
    button->click();

    // On failure, the message gives the elapsed milliseconds.
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    // Nothing is reported, written or shown in a box for an empty page.
    QCOMPARE(p.portal()->tipsText(), tips);
    QCOMPARE(p.exchangeFiles(), QStringList());
    QVERIFY(p.rig.dialogs.boxes.isEmpty());
    QVERIFY2(!p.clipboard.hasText(), qPrintable(p.clipboard.text()));  // emptied, as any copy
}

void TestCapture::failedWriteLeavesFileAsItWas_data()
{
    QTest::addColumn<QStringList>("before");  // loaded first, written whole
    QTest::addColumn<QString>("page");        // whose capture fails; "" for a button
    QTest::addColumn<QString>("button");      // "Save Locator+", "Save Cancel" or ""
    QTest::addColumn<QString>("input");       // a LIBID typed at the prompt
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("failingWrite");    // counted from the save's first write
    QTest::addColumn<QString>("report");      // %1: the file's path

    // The report when the failing write stops a save; %1 becomes the file's path. Button rows put
    // their own error line before it.
    const QString failed = "Could NOT Save to:  %1  No space left on device";
    // failingWrite is 5 here, so the fifth write of this save fails. The row's number differs by
    // capture because each capture writes a different number of times.
    QTest::newRow("full request") << QStringList() << "/docline/requests/status/statusFrame.cfm?DOCID=32345678"
                                  << "" << "" << "DIVizera/SVPBData.txt" << 5
                                  << failed + "\r\nRight-Click This Page, Then Select Print to "
                                              "Print a Copy.";
    // The brief receipt still reports the new patron after the failed write. This means the patron
    // list is updated even though the receipt file is not.
    QTest::newRow("brief receipt") << QStringList() << "/docline/requests/borrow/createJournalTransaction.cfm"
                                   << "" << "" << "DIVizera/62345678.txt" << 1
                                   << failed + "  Added  Smith, Ann [3003]  To List of Patrons...";
    QTest::newRow("request receipt") << QStringList() << "/docline/requests/receipt/receiptFrame.cfm?Program=Doc"
                                     << "" << "" << "ZUVudo/SVPLData.txt" << 2 << failed;
    QTest::newRow("lend update") << QStringList() << "/docline/requests/lend/updateRequests.cfm?lend_TYPE=ill"
                                 << "" << "" << "ZUVudo/LendUpdt.txt" << 1 << failed;
    QTest::newRow("LDX receipt") << QStringList() << "/docline/requests/receipt/receiptFrame.cfm?Program=LD"
                                 << "" << "" << "DIVizera/SVPLDX.txt" << 3 << failed;
    QTest::newRow("LDX update") << QStringList() << "/docline/requests/lend/updateRequests.cfm?lend_TYPE=ld"
                                << "" << "" << "DIVizera/LDXUpdt.txt" << 1 << failed;
    QTest::newRow("cancel") << QStringList() << "/docline/requests/status/statuscancel.cfm?ReqNum=92345678"
                            << "" << "" << "DIVizera/Cancel.txt" << 2 << failed;
    // The routing page is loaded first. The create page's capture then prompts for a LIBID, and
    // "othrlb" is queued to answer it.
    QTest::newRow("LDX transfer")
        << QStringList{"/docline/ld/transfer/routing_info.cfm?reqnum=52345680&x=1"}
        << "/docline/ld/transfer/create_docline_request.cfm" << "" << "othrlb"
        << "DIVizera/LDXTrfer.txt" << 1 << failed;
    // The locator status page is loaded first; the button then does the save. Its report puts an
    // error line above the failure message.
    QTest::newRow("Save Locator+") << QStringList{"/docline/requests/status/status.cfm?Type=locator"}
                                   << "" << "Save Locator+" << "" << "DIVizera/SVPBData.txt" << 2
                                   << "There was an error while trying to save this Page.  You may "
                                      "need to enter data for this request manually in Solvenna.\r\n"
                                      + failed;
    // Both the search and the update page are loaded first, so Save Cancel is offered on the
    // update page.
    QTest::newRow("Save Cancel")
        << QStringList{kBorrowSearch, "/docline/requests/status/statuscancel.cfm?Updated=1"} << ""
        << "Save Cancel" << "" << "DIVizera/Cancel.txt" << 2
        << "There was an error while trying to save this Page to Cancel.txt.  You may need to "
           "update this request manually to Not Filled.\r\n" + failed;
}

void TestCapture::failedWriteLeavesFileAsItWas()
{
    QFETCH(QStringList, before);
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, input);
    QFETCH(QString, file);
    QFETCH(int, failingWrite);
    QFETCH(QString, report);
    ProgramRig p;
    if (!startAndLoad(p, before))
        return;
    const QString path = p.rig.dataRoot() + file;
    const QByteArray earlier("earlier record\r\n");
    // The file gets known contents before the save, so a partial or replacing write would show in
    // the comparison below.
    PlatformRig::writeBytes(path, earlier);
    // The disk is full for that one write; it has room again afterwards.
    p.files.failAt = p.files.writes + failingWrite;
    // With recovers set, only that one write fails and later writes succeed again.
    p.files.recovers = true;
    // Queued input answers the LIBID prompt that the transfer capture raises. Rows with empty
    // input queue nothing.
    if (!input.isEmpty())
        p.rig.dialogs.queueInput(input);

    // The button text in the row chooses the click. Rows with no button load the page whose
    // capture should fail.
    if (button == QLatin1String("Save Locator+"))
        p.portal()->cmdSaveLocator->click();
    else if (button == QLatin1String("Save Cancel"))
        p.portal()->cmdSaveCancel->click();
    else
        load(p, page);
    if (QTest::currentTestFailed())
        return;

    // Makes sure a row cannot pass just because its save stopped before reaching the failing
    // write.
    QVERIFY2(p.files.writes >= p.files.failAt, "the save never reached the failing write");
    // The failed save must leave the earlier contents byte for byte, with nothing added or
    // truncated.
    QCOMPARE(PlatformRig::readBytes(path), earlier);
    // The file is still the only one in the exchange, and no second file is made in place of the
    // failed one.
    QCOMPARE(p.exchangeFiles(), QStringList{file});
    QCOMPARE(p.portal()->tipsText(), report.arg(path));
    // The failure report is shown in pure red.
    QCOMPARE(p.portal()->tipsColor(), QColor(255, 0, 0));
}

// The receipt's page shows another row through its style sheet 300 ms after its load; the receipt
// completes 1.5 s later (a frame loads slowly), and its record holds the rows shown by then.
void TestCapture::captureRecordsRowsAsShownAtItsEvent()
{
    // The test site lives in a temporary folder that is removed when `site` goes out of scope.
    QTemporaryDir site;
    QVERIFY(site.isValid());
    // routes.txt maps each path to a page file, separated by a tab. The outer frameset holds a
    // zero-height frame from /standin/slow with ms=1500, which delays the load's completion.
    const QList<QPair<QString, QByteArray>> files{
        {"routes.txt",
         "/docline/requests/receipt/receiptFrame.cfm\tframe.html\n"
         "/docline/requests/receipt/receiptMain.cfm\tmain.html\n"
         "/docline/requests/receipt/receiptDetail.cfm\tdetail.html\n"},
        {"pages/frame.html",
         "<!DOCTYPE html><html><head><title>DOCLINE Request Receipt</title></head>"
         "<frameset rows='*,0'>"
         "<frame name='MAINFRAME' src='/docline/requests/receipt/receiptMain.cfm?req_seq=1'>"
         "<frame name='LATE' src='/standin/slow?ms=1500'></frameset></html>"},
        {"pages/main.html",
         "<!DOCTYPE html><html><head><title>Receipt</title></head><frameset cols='*'>"
         "<frame name='DETAIL' src='/docline/requests/receipt/receiptDetail.cfm?req_seq=1'>"
         "</frameset></html>"},
        {"pages/detail.html",
         "<!DOCTYPE html><html><head><title>Receipt</title>"
         "<style>#shipped { display: none }</style></head><body>"
         "<table><tr><td>*42345678* LEND Receipt</td></tr>"
         "<tr id='received'><td>Received from OTHRLB</td></tr>"
         "<tr id='shipped'><td>Shipped to OTHRLB</td></tr>"
         "<tr><td>Bill to: OTHRLB</td><td>Patron: Doe, Jane [1001]</td></tr></table>"
         "<script>window.addEventListener('load', function () { setTimeout(function () {"
         "var s = document.styleSheets[0];"
         "s.insertRule('#received { display: none }', s.cssRules.length);"
         "s.insertRule('#shipped { display: table-row }', s.cssRules.length);"
         "}, 300); });</script></body></html>"}};
    StandinServer server;
    // On failure, the message shows the server's own error text.
    QVERIFY2(server.startOnSite(site.path(), files), qPrintable(server.errorString()));

    ProgramRig p;
    startOnHome(p);
    // Returns if the start failed, because startOnHome's checks only mark the failure.
    if (QTest::currentTestFailed())
        return;
    // gDoclineHTTP is pointed at this server's index address. This happens after startOnHome and
    // before the receipt page is opened from the same server.
    p.mod().gDoclineHTTP = server.url("/docline/index.cfm").toString();
    p.windows->browser()->navigate(
        server.url("/docline/requests/receipt/receiptFrame.cfm?Program=Doc").toString());
    // p.loanFile gives the full path of the receipt file in the lending folder.
    const QString file = p.loanFile("SVPLData.txt");
    // Waits up to 15000 ms for the file to appear. On timeout the message shows the tips text,
    // which explains what the capture did instead.
    QVERIFY2(waitUntil([&] { return QFile::exists(file); }, 15000),
             qPrintable(p.portal()->tipsText()));
    // The script hides the received row and shows the shipped row 300 ms after load, well before
    // the slow frame ends. So the record holds Shipped and not Received. Cells in a row are joined
    // by a tab, each row ends in CRLF, and a single CRLF comes first.
    QCOMPARE(PlatformRig::readBytes(file),
             QByteArray("\r\n*42345678* LEND Receipt\r\nShipped to OTHRLB\r\n"
                        "Bill to: OTHRLB\tPatron: Doe, Jane [1001]\r\n"));
}

ZID_ENGINE_TEST_MAIN(TestCapture)
#include "e2e_capture.moc"
