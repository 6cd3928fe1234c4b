// Page recognition on the main window: the rules, the recognition state, the captures requested,
// the automatic log-on, and events that arrive while a capture waits in a modal box.
#include "portal/frmPortal.h"
#include "core/modZIDadoza.h"
#include "html/FixtureSite.h"
#include "support/FixtureBrowser.h"
#include "test_portal_doubles.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using core::Tool;

namespace {

// Checks how the main window recognises each finished page or frame from its address and contents,
// through a Portal test double that records every capture request instead of saving. A test sets
// the window's tools, tips, address line and recognition state, completes a document or frame
// through the fixture browser, and then compares what changed. Table-driven tests cover the
// address rules, the status receipt kind, the cancel notice, the transfer number and the site
// check. The log-on tests use pages with a user id and password form, queue answers to modal input
// boxes and observe what was written or submitted. The last tests serve a fixture site's pages
// through FixtureBrowser.
const QString kBase = QStringLiteral("https://docline.nlm.nih.gov/docline/");
const QString kStart = QStringLiteral("start");
// Blue, so an unchanged colour can be told apart from the red and black that rules set.
const QColor kStartColor(0, 0, 255);
// Status rules append this line after the current tips text; rows 14 and 15 and the non-cancel
// cancelTest rows expect it.
const QString kPrintHint =
    QStringLiteral("\r\nRight-Click This Page, Then Select Print to Print a Copy.");
// The order matches the five characters of the tools column in rules_data and the loop in rules,
// with PatronList standing for List1.
const Tool kTools[] = {Tool::NNADate, Tool::RP, Tool::SaveLocator, Tool::SaveCancel,
                       Tool::PatronList};

// A log-on page: a form with the user id and password fields.
std::shared_ptr<dom::Document> loginPage(const QString& url)
{
    // The form hangs under the page body from buildPage, so forms().item(0) in submitted finds it.
    auto doc = dom::Document::create(url);
    dom::Element* form = doc->createElement(QStringLiteral("FORM"), buildPage(doc));
    // These names are the two inputs the log-on logic fills, and fieldValue looks them up by the
    // same names.
    for (const char* name : {"userid", "mypassword"}) {
        dom::Element* input = doc->createElement(QStringLiteral("INPUT"), form);
        input->setAttribute(QStringLiteral("name"), QString::fromLatin1(name));
    }
    return doc;
}

QString fieldValue(const std::shared_ptr<dom::Document>& doc, const QString& name)
{
    // Dereferences namedItem's result directly, so it only works on pages built by loginPage,
    // where both fields exist.
    return doc->all().tags(QStringLiteral("INPUT")).namedItem(name)->value();
}

bool submitted(const std::shared_ptr<dom::Document>& doc)
{
    // Looks only at the first form, which is the one loginPage creates.
    return doc->forms().item(0)->wasSubmitted();
}

// A frame document whose first div's first child's first child holds the text.
std::shared_ptr<dom::Document> statusFrame(const QString& text)
{
    // The address is under requests/status but is not status.cfm, so the frame itself matches no
    // capture rule.
    auto doc = dom::Document::create(kBase + QStringLiteral("requests/status/cancelMain.cfm"));
    dom::Element* div = doc->createElement(QStringLiteral("DIV"), buildPage(doc));
    dom::Element* p = doc->createElement(QStringLiteral("P"), div);
    dom::Element* b = doc->createElement(QStringLiteral("B"), p);
    doc->appendText(text, b);
    return doc;
}

// cancelTest_data appends a request number to this text and upper-cases it in one row, to show
// that the match ignores case.
const QString kCancelNotice = QStringLiteral("The following request(s) were canceled:");

}  // namespace

// Each slot with a _data partner runs once per row that the partner adds with QTest::newRow.
class TestRecognition : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void statusReceiptKind_data();
    void statusReceiptKind();
    void cancelTest_data();
    void cancelTest();
    void transferNumber_data();
    void transferNumber();
    void framesBeforeTopLevelDocument();
    void nestedEventDuringWaitingCapture();
    void realCaptureReadsTransferNumber();
    void nonHtmlDocumentIsIgnored();
    void logOnFillsOnceAndSubmits();
    void logOnAsksForMissingPassword_data();
    void logOnAsksForMissingPassword();
    void logOnOnTestService();
    void versionFourNotice();
    void framedLogOnPageOnAnotherOriginGetsNothing();
    void logOnPageThatMovesOnDuringThePromptGetsNoPassword();
    void doclineDocument_data();
    void doclineDocument();
    void captureOfAnotherSitesPageRefused_data();
    void captureOfAnotherSitesPageRefused();
    void otherSitesFrameCapturesNothing_data();
    void otherSitesFrameCapturesNothing();
    void standinPages_data();
    void standinPages();
    void logOnOnStandinPage();
};

// tools: the effect on cmdNNADate, cmdRP, cmdSaveLocator, cmdSaveCancel and List1 in that
// order: '=' unchanged, 'S' shown and enabled, 'H' hidden and disabled, 'h' hidden, 's' shown.
// tips: "=" unchanged, else the text ({start} stands for the text before the event).
// view/search: '=', 'T' or 'F'. transfer: "=" unchanged, else its value.
void TestRecognition::rules_data()
{
    // The capture column holds the kind of the single capture expected, and 0 means none. The ie55
    // column defaults to true in the row helper, so only the two "before 5.5" rows set it to
    // false.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("ie55");
    QTest::addColumn<QString>("tools");
    QTest::addColumn<QString>("tips");
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("showsUrl");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("transfer");
    QTest::addColumn<int>("capture");

    const QString ldx = QStringLiteral("LDX Info Will Be Saved in Folder DIVizera.");
    const QString receipt = QStringLiteral("Request Info Will Be Saved in Folder ZUVudo.");
    const QString locator = QStringLiteral(
        "To save this item automatically in ZIDadoza, first find the Monograph/Item you want.  "
        "Then click down to the Details Display, and select and copy the NLM UI.  Click back to "
        "Unique Key below, and Paste (or use the 'Save Locator+' button at the end of the "
        "transaction).");
    const QString entry = QStringLiteral(
        "Enter Necessary Bib or Routing Information Below.   \r\n"
        "Click Once Anywhere On the Patron List Here   ---->   \r\n"
        "Then Type In the Few Letters in Patron Name to Skip Down The List.    Double-Click on "
        "Patron To Select");
    const QString home = QStringLiteral(
        "Use DOCLINE Menu Items To Navigate Through System.  And To Log Out.  Check Here For "
        "Notes And File Save Activity.");
    const QString eq = QStringLiteral("=");
    // Hides and disables every tool except SaveCancel, which is only hidden and keeps whatever
    // enabled state it had.
    const QString hidden = QStringLiteral("HHHhH");
    const QString none = QStringLiteral("=====");

    // ie55 is last and defaulted so that most rows can leave it out.
    auto row = [](const char* name, const QString& url, const QString& tools, const QString& tips,
                  const QString& color, bool showsUrl, const QString& view, const QString& search,
                  const QString& transfer, int capture, bool ie55 = true) {
        QTest::newRow(name) << url << ie55 << tools << tips << color << showsUrl << view << search
                            << transfer << capture;
    };

    row("1 wait: fill tools, testing goes on", kBase + "requests/borrow/wait.cfm", "SS==S", eq,
        eq, true, eq, eq, eq, 0);
    row("2 locatorplus: goes on", kBase + "requests/borrow/locatorplus.cfm", "SS=hS", eq, eq,
        true, eq, eq, eq, 0);
    row("3 lendFrame: goes on", kBase + "requests/lend/lendFrame.cfm", hidden, eq, eq, true, eq,
        eq, eq, 0);
    // The address matches both the wait rule and the Locator+ rule. The later rule's effects win:
    // all tools follow "hidden", and the Locator+ tips and red appear.
    row("1 then 20: a later rule hides again",
        kBase + "requests/borrow/wait.cfm?next=docline/locator/docline_function.html", hidden,
        locator, "red", true, eq, eq, "", 0);
    row("4 log-on page after the log-on", "https://docline.nlm.nih.gov/docline/index.cfm", none,
        eq, eq, true, eq, eq, eq, 0);
    row("5 LD receipt entry", kBase + "requests/receipt/receiptFrame.cfm?Program=LD", hidden,
        ldx, eq, true, "F", eq, "", 6);
    row("5 LD receipt, other case", kBase + "requests/receipt/RECEIPT.CFM?program=ld", hidden,
        ldx, eq, true, "F", eq, "", 6);
    row("6 LD status receipt", kBase + "requests/status/status.cfm?Type=receipt&Program=LD&r=1",
        hidden, ldx, eq, true, eq, eq, "", 6);
    row("7 request receipt entry", kBase + "requests/receipt/receiptFrame.cfm?Program=Doc",
        hidden, receipt, eq, true, "F", eq, "", 4);
    row("7 request receipt", kBase + "requests/receipt/receipt.cfm?Program=Doc", hidden, receipt,
        eq, true, "F", eq, "", 4);
    row("8 status frame", kBase + "requests/status/statusFrame.cfm?DOCID=1", none, eq, eq, true,
        "T", eq, "", 0);
    row("9 borrowing search",
        kBase + "requests/status/status.cfm?Type=search&filter1=d&filter2=b", "===s=",
        "If this is a CANCEL then be aware that IE 5.5 and greater doesn't seem to capture the "
        "CANCEL page.  Use the 'Save Cancel' button below if you don't see a notice here that "
        "'...has been saved to Cancel.txt....",
        "red", true, eq, "T", eq, 0);
    // Without the 5.5 flag the borrowing search only sets m_bBorrowSearch, and the tools and tips
    // stay as they were.
    row("9 borrowing search before 5.5",
        kBase + "requests/status/status.cfm?Type=search&filter1=d&filter2=b", none, eq, eq, true,
        eq, "T", eq, 0, false);
    row("9 lending search", kBase + "requests/status/status.cfm?Type=search&filter1=d&filter2=l",
        "===h=", eq, eq, true, eq, "F", eq, 0);
    row("10 search by number", kBase + "requests/status/status.cfm?Type=search&ReqNum=5", "===s=",
        "If this is a CANCEL of a Borrow Item then be aware that IE 5.5 and greater doesn't seem "
        "to capture the CANCEL page.  Use the 'Save Cancel' button below if you don't see a "
        "notice here that '...has been saved to Cancel.txt....",
        "red", true, eq, "T", eq, 0);
    row("10 search by number before 5.5",
        kBase + "requests/status/status.cfm?Type=search&ReqNum=5", none, eq, eq, true, eq, "T",
        eq, 0, false);
    // %3DsearchRet in the query sends recognition past the status receipt rule, so no capture and
    // no state change follow.
    row("11 3DsearchRet goes on to later rules",
        kBase + "status.cfm?Type=receipt&Program=Doc&r=%3DsearchRet", none, eq, eq, true, eq, eq,
        eq, 0);
    row("12 LD update", kBase + "requests/lend/updateRequests.cfm?lend_TYPE=ld", hidden, eq, eq,
        true, eq, eq, "", 7);
    row("12 LD update 2", kBase + "requests/lend/updateRequests2.cfm?lend_TYPE=ld", hidden, eq,
        eq, true, eq, eq, "", 7);
    row("13 lending update", kBase + "requests/lend/updateRequests.cfm?lend_TYPE=ill", hidden, eq,
        eq, true, eq, eq, "", 5);
    row("13 lending update 2", kBase + "requests/lend/updateRequests2.cfm?lend_TYPE=ill", hidden,
        eq, eq, true, eq, eq, "", 5);
    row("14 status page without notice", kBase + "requests/status/status.cfm?Type=full&DOCID=1",
        hidden, "{start}" + kPrintHint, eq, true, eq, eq, eq, 1);
    row("14 neither notice nor status address", kBase + "requests/status/statusMain.cfm", none,
        eq, eq, false, eq, eq, eq, 0);
    row("14 status cancel sets the borrow view",
        kBase + "requests/status/statuscancel.cfm?ReqNum=1", none, eq, eq, false, "T", eq, eq, 0);
    row("14 status cancel in other case", kBase + "requests/status/StatusCancel.cfm?ReqNum=1",
        none, eq, eq, false, eq, eq, eq, 0);
    row("15 borrowing status", kBase + "requests/borrow/status.cfm?Type=receipt&Program=Bor&req_seq=5",
        hidden, "{start}" + kPrintHint, eq, true, eq, eq, eq, 1);
    row("16 transfer routing", kBase + "transfer/routing_info.cfm?reqnum=123&x=4", "SSShS",
        "Because we can't automatically populate the LD Transfer Form, right-click the NNA Date "
        "Button, etc., to copy and paste data into the correct fields.",
        "red", true, eq, eq, "123", 0);
    row("17 transfer", kBase + "transfer/create_docline_request.cfm", "HHShH", eq, eq, true, eq,
        eq, eq, 9);
    row("18 brief receipt", kBase + "requests/borrow/createJournalTransaction.cfm", "HH=hH", eq,
        eq, true, eq, eq, "", 3);
    row("18 resubmit", kBase + "requests/borrow/resubmit_info.cfm", "HH=hH", eq, eq, true, eq, eq,
        "", 3);
    // The row names show that this rule's match depends on letter case and on where the text sits
    // in the address.
    row("18 needs its case", kBase + "requests/borrow/createjournaltransaction.cfm", none, eq, eq,
        true, eq, eq, eq, 0);
    row("18 needs character 20", "https://d.gov/createJournalTransaction", none, eq, eq, true, eq,
        eq, eq, 0);
    row("19 build transaction", kBase + "requests/borrow/buildTransaction.cfm", "HHShH",
        "If this request was made by entering the NLM UI in Unique Key, it can be saved "
        "AUTOMATICALLY in ZIDadoza.  But a Manual or Locator+ request may need a click of the "
        "'Save Locator+' Button to save it.  Either way, click on Request# for Full Display.",
        "red", true, eq, eq, "", 0);
    row("20 Locator+", kBase + "locator/docline_function.html", hidden, locator, "red", true, eq,
        eq, "", 0);
    row("21 Unique Key forced load", kBase + "uniquekey/uniqueKeySearch.cfm?forceload=1", "===h=",
        "If This is a Locator+ UI, Paste It Into the Box on the Lower Right and Click Search.  "
        "Otherwise, Paste or Enter UI Below.",
        eq, true, eq, eq, "", 0);
    row("22 Unique Key", kBase + "uniquekey/uniqueKeySearch.cfm",
        none, "Paste or Enter PubMed, MEDLINE or Locator+ UI Below.", "black", true, eq, eq, "", 0);
    row("23 request entry", kBase + "requests/borrow/uniquekey/frame.cfm", "SSHhS", entry,
        "black", true, eq, eq, "", 0);
    row("24 PubMed request entry", kBase + "requests/borrow/pubmed/pubmed.cfm", "SSHhS", entry,
        "black", true, eq, eq, "", 0);
    row("25 home", "https://docline.nlm.nih.gov/docline/home/home.cfm", hidden, home, eq, true,
        "F", eq, eq, 0);
    row("25 test service home",
        "https://doclinetest.nlm.nih.gov/docline/demo/home/home_side_bar.cfm", hidden, home, eq,
        true, "F", eq, eq, 0);
    row("25 home with a query is not home",
        "https://docline.nlm.nih.gov/docline/home/home.cfm?x=1", none, eq, eq, true, eq, eq, eq,
        0);
    row("26 white page changes nothing", "https://docline.nlm.nih.gov/white.html", none, eq, eq,
        false, eq, eq, eq, 0);
    // A relative address without the site still shows in the address line, unlike the full
    // white.html address in the row above.
    row("26 needs character 10", "/white.html", none, eq, eq, true, eq, eq, eq, 0);
    row("27 any other address", "https://www.example.org/other.html", none, eq, eq, true, eq, eq,
        eq, 0);
}

// Each row runs twice, from opposite starting states, because a rule that sets a value to the same
// value it already had would otherwise look like no change at all.
void TestRecognition::rules()
{
    QFETCH(QString, url);
    QFETCH(bool, ie55);
    QFETCH(QString, tools);
    QFETCH(QString, tips);
    QFETCH(QString, color);
    QFETCH(bool, showsUrl);
    QFETCH(QString, view);
    QFETCH(QString, search);
    QFETCH(QString, transfer);
    QFETCH(int, capture);

    // From two opposite starting states, so that every change and every non-change shows.
    for (const bool start : {true, false}) {
        // A fresh Portal for each start state, so a capture recorded in the first pass cannot leak
        // into the second.
        Portal p;
        p.mod.gIE55Plus = ie55;
        for (Tool tool : kTools) {
            p.window->setToolVisible(tool, start);
            p.window->setToolEnabled(tool, start);
        }
        p.state().m_bBorrowView = start;
        p.state().m_bBorrowSearch = start;
        p.state().m_sTransferReqNum = QStringLiteral("777");
        // Marked as logged on so that the index.cfm row is not treated as a log-on page to fill.
        p.state().m_bLoginDone = true;
        p.window->setTipsText(kStart);
        p.window->setTipsColor(kStartColor);
        p.window->setCurrentUrlText(QStringLiteral("before"));

        // Completes the top-level document, which runs recognition once with the document that the
        // test inspects afterwards.
        p.browser.complete(emptyPage(url));

        for (int i = 0; i < 5; ++i) {
            const QChar effect = tools.at(i);
            // For example "SS==S" with start false expects NNADate, RP and PatronList visible and
            // enabled, and SaveLocator and SaveCancel hidden and disabled as they were set.
            const bool visible = effect == 'S' || effect == 's' ? true
                                 : effect == 'H' || effect == 'h' ? false
                                                                  : start;
            const bool enabled = effect == 'S' ? true : effect == 'H' ? false : start;
            QCOMPARE(p.window->toolVisible(kTools[i]), visible);
            QCOMPARE(p.window->toolEnabled(kTools[i]), enabled);
        }
        // The tips column either keeps the start text or replaces the {start} placeholder with it,
        // as in "{start}" followed by kPrintHint.
        QString expectedTips = tips == "=" ? kStart : tips;
        expectedTips.replace(QLatin1String("{start}"), kStart);
        QCOMPARE(p.window->tipsText(), expectedTips);
        const QColor expectedColor = color == "red"     ? QColor(255, 0, 0)
                                     : color == "black" ? QColor(0, 0, 0)
                                                        : kStartColor;
        QCOMPARE(p.window->tipsColor(), expectedColor);
        QCOMPARE(p.window->currentUrlText(), showsUrl ? url : QStringLiteral("before"));
        QCOMPARE(p.state().m_bBorrowView, view == "=" ? start : view == "T");
        QCOMPARE(p.state().m_bBorrowSearch, search == "=" ? start : search == "T");
        QCOMPARE(p.state().m_sTransferReqNum, transfer == "=" ? QStringLiteral("777") : transfer);
        // m_SaveKind is back to 0 after recognition, even though it held the capture's kind while
        // the capture ran.
        QCOMPARE(p.state().m_SaveKind, qint16(0));
        if (capture == 0) {
            QVERIFY(p.captures.isEmpty());
        } else {
            QCOMPARE(p.captures.size(), 1);
            QCOMPARE(p.captures[0].kind, capture);
            // The capture is handed the very document the browser completed, compared as a shared
            // pointer.
            QCOMPARE(p.captures[0].doc, p.browser.doc);
            // saveKindDuring is recorded by the double inside the capture call, which proves
            // m_SaveKind is set before the capture and cleared after it.
            QCOMPARE(p.captures[0].saveKindDuring, qint16(capture));
        }
    }
}

// Rows probe where "%3Db%" sits in a status receipt address and whether a borrowing search came
// before. At 1-based position 120 the capture becomes a full request, and at 119 it stays a
// request receipt.
void TestRecognition::statusReceiptKind_data()
{
    QTest::addColumn<int>("at");  // where "%3Db%" starts (character position), 0: nowhere
    QTest::addColumn<bool>("borrowSearch");
    QTest::addColumn<int>("kind");
    QTest::newRow("at 120") << 120 << false << int(core::skFullRequest);
    QTest::newRow("at 119") << 119 << false << int(core::skRequestReceipt);
    QTest::newRow("short address") << 0 << false << int(core::skRequestReceipt);
    QTest::newRow("short, after a borrowing search") << 0 << true << int(core::skFullRequest);
}

// The capture also sees the borrow view set, the transfer number cleared and the tools already
// hidden, so the rule updates state before it captures.
void TestRecognition::statusReceiptKind()
{
    QFETCH(int, at);
    QFETCH(bool, borrowSearch);
    QFETCH(int, kind);
    QString url = kBase + QStringLiteral("requests/status/status.cfm?Type=receipt&Program=Doc");
    if (at > 0) {
        url += QStringLiteral("&q=");
        // The base address is 87 characters long, and "&q=" makes 90. For at=120 this adds 29 x's,
        // so "%3Db%" starts at index 119, which is the 1-based position 120.
        url += QString(at - 1 - url.size(), QLatin1Char('x'));
        url += QStringLiteral("%3Db%20");
        QCOMPARE(url.indexOf(QLatin1String("%3Db%")), at - 1);
    }
    Portal p;
    p.state().m_bBorrowSearch = borrowSearch;
    p.state().m_sTransferReqNum = QStringLiteral("777");
    p.browser.complete(emptyPage(url));
    QCOMPARE(p.captures.size(), 1);
    QCOMPARE(p.captures[0].kind, kind);
    QVERIFY(p.captures[0].view.borrowView);  // set before the capture
    QVERIFY(p.captures[0].view.transferReqNum.isEmpty());
    QVERIFY(!p.window->toolVisible(Tool::SaveCancel));
    QVERIFY(!p.window->toolEnabled(Tool::SaveLocator));
}

// Each frame string gives a name and its text, split at the first colon. A leading "!" makes the
// frame refuse access.
void TestRecognition::cancelTest_data()
{
    QTest::addColumn<QStringList>("frames");  // name:text; "!name" refuses access
    QTest::addColumn<int>("kind");
    const int cancel = core::skCancel;
    const int full = core::skFullRequest;
    const QString notice = kCancelNotice + QStringLiteral(" 12345");
    QTest::newRow("notice") << QStringList{"MAINFRAME:" + notice} << cancel;
    QTest::newRow("lower-case frame name") << QStringList{"mainframe:" + notice} << cancel;
    QTest::newRow("notice in capitals") << QStringList{"MainFrame:" + notice.toUpper()} << cancel;
    QTest::newRow("no frames") << QStringList{} << full;
    QTest::newRow("other frame name") << QStringList{"NAV:" + notice} << full;
    // Only the last frame named MAINFRAME, in any letter case, decides. Here it lacks the notice,
    // so the capture is a full request.
    QTest::newRow("two, the last without") << QStringList{"MAINFRAME:" + notice, "Mainframe:x"}
                                           << full;
    QTest::newRow("two, the last with") << QStringList{"MAINFRAME:x", "MAINFRAME:" + notice}
                                        << cancel;
    // A frame that refuses access is skipped rather than counted as the last one, so the earlier
    // notice still makes this a cancel.
    QTest::newRow("refused frame passed over") << QStringList{"MAINFRAME:" + notice, "!MAINFRAME:"}
                                               << cancel;
}

// A status cancel page is always captured once. The MAINFRAME text only picks between the cancel
// kind and the full request kind.
void TestRecognition::cancelTest()
{
    QFETCH(QStringList, frames);
    QFETCH(int, kind);
    auto page = emptyPage(kBase + QStringLiteral("requests/status/status.cfm?Type=cancel"));
    for (const QString& frame : frames) {
        const bool refused = frame.startsWith('!');
        const QString name = frame.mid(refused ? 1 : 0).section(':', 0, 0);
        // addFrame gets dom::kAccessDenied for refused frames and 0 otherwise, which is presumably
        // how reading that frame fails.
        addFrame(page, name, statusFrame(frame.section(':', 1)), refused ? dom::kAccessDenied : 0);
    }
    Portal p;
    p.state().m_sTransferReqNum = QStringLiteral("777");
    p.window->setTipsText(kStart);
    p.browser.complete(page);
    QCOMPARE(p.captures.size(), 1);
    QCOMPARE(p.captures[0].kind, kind);
    QCOMPARE(p.captures[0].doc, page);
    // A cancel clears the transfer number and adds no print hint, while a full request leaves the
    // number and appends kPrintHint to the tips.
    QCOMPARE(p.state().m_sTransferReqNum,
             kind == core::skCancel ? QString() : QStringLiteral("777"));
    QCOMPARE(p.window->tipsText(), kind == core::skCancel ? kStart : kStart + kPrintHint);
    QCOMPARE(p.window->currentUrlText(), page->url());
}

// The number is the run of digits right after "reqnum=", matched in any case. For example "12a3"
// gives "12", and no digit gives an empty string.
void TestRecognition::transferNumber_data()
{
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("number");
    QTest::newRow("digits then a field") << "reqnum=123&x=4" << "123";
    QTest::newRow("address ends") << "reqnum=" << "";
    QTest::newRow("digits then a letter") << "reqnum=12a3" << "12";
    QTest::newRow("other case") << "REQNUM=55" << "55";
    QTest::newRow("no digit") << "reqnum=abc" << "";
}

// The old value 777 is preset so that an empty result proves the rule overwrote it.
void TestRecognition::transferNumber()
{
    QFETCH(QString, tail);
    QFETCH(QString, number);
    Portal p;
    p.state().m_sTransferReqNum = QStringLiteral("777");
    p.browser.complete(emptyPage(kBase + QStringLiteral("transfer/routing_info.cfm?") + tail));
    QCOMPARE(p.state().m_sTransferReqNum, number);
}

// A frame completing at a capture address makes the top-level document captured, because the
// browser's doc is set before any frame completes.
void TestRecognition::framesBeforeTopLevelDocument()
{
    Portal p;
    const QString frameUrl = kBase + QStringLiteral("requests/receipt/receipt.cfm?Program=LD");
    auto page = emptyPage(kBase + QStringLiteral("home/links.cfm"));
    p.browser.doc = page;

    // A frame whose address is a capture rule's: the top-level document is captured, and the
    // address line shows the frame's own address.
    p.browser.completeFrame(frameUrl);
    QCOMPARE(p.captures.size(), 1);
    QCOMPARE(p.captures[0].kind, int(core::skLDXReceipt));
    QCOMPARE(p.captures[0].doc, page);
    QCOMPARE(p.window->currentUrlText(), frameUrl);

    // white.html leaves the address line alone, so it keeps the last frame's address.
    p.browser.completeFrame(kBase + QStringLiteral("white.html"));
    QCOMPARE(p.window->currentUrlText(), frameUrl);

    // The top-level document last; no capture is pending, so nothing more is captured.
    p.browser.complete(page);
    QCOMPARE(p.captures.size(), 1);
    QCOMPARE(p.window->currentUrlText(), page->url());
}

// Shows re-entrancy: a capture callback that completes more documents while the first capture is
// still pending.
void TestRecognition::nestedEventDuringWaitingCapture()
{
    Portal p;
    auto first = emptyPage(kBase + QStringLiteral("transfer/create_docline_request.cfm"));
    auto second = emptyPage(kBase + QStringLiteral("requests/receipt/receipt.cfm?Program=Doc"));
    qint16 kindAfterFrame = -1;
    // onCapture runs inside each capture the double records, and the captures list already holds
    // the capture that triggered it.
    p.onCapture = [&](int kind) {
        // Acts only on the first capture, so the re-run captures made inside this callback do not
        // nest again.
        if (kind != core::skLDXTransfer || p.captures.size() != 1)
            return;
        // While the transfer waits for its prompt, a frame and then a new page complete.
        p.browser.doc = second;
        p.browser.completeFrame(kBase + QStringLiteral("white.html"));
        // A frame completing during the pending capture leaves m_SaveKind at the transfer kind
        // instead of resetting it.
        kindAfterFrame = p.state().m_SaveKind;
        p.browser.complete(second);
    };
    p.browser.complete(first);

    QCOMPARE(kindAfterFrame, qint16(core::skLDXTransfer));
    QCOMPARE(p.captures.size(), 3);
    QCOMPARE(p.captures[0].kind, int(core::skLDXTransfer));
    QCOMPARE(p.captures[0].doc, first);
    // The pending capture runs again on the page now shown, then the nested page's own rule.
    QCOMPARE(p.captures[1].kind, int(core::skLDXTransfer));
    QCOMPARE(p.captures[1].doc, second);
    QCOMPARE(p.captures[2].kind, int(core::skRequestReceipt));
    QCOMPARE(p.captures[2].doc, second);
    QCOMPARE(p.state().m_SaveKind, qint16(0));
    // The outer run finishes its own rule after the capture returns.
    QCOMPARE(p.window->currentUrlText(), first->url());
    QVERIFY(p.window->toolVisible(Tool::SaveLocator));
    QVERIFY(!p.window->toolVisible(Tool::PatronList));
}

// Portal(true) takes the capture path that writes a file and opens an input box, unlike the
// recording double used elsewhere.
void TestRecognition::realCaptureReadsTransferNumber()
{
    Portal p(true);
    // Queued input answers the one input box the transfer capture opens.
    p.rig.dialogs.queueInput(QStringLiteral("abcdefgh"));
    p.browser.complete(emptyPage(kBase + QStringLiteral("transfer/routing_info.cfm?reqnum=4711")));
    p.browser.complete(emptyPage(kBase + QStringLiteral("transfer/create_docline_request.cfm")));
    QCOMPARE(p.rig.dialogs.boxes.size(), 1);
    // The number 4711 comes from the earlier routing page. The typed answer "abcdefgh" is stored
    // as its first six characters in capitals, "ABCDEF", after a CRLF and " Sent To:".
    QCOMPARE(PlatformRig::readBytes(p.mod.gBorrowFolder + QStringLiteral("LDXTrfer.txt")),
             QByteArray("\r\n4711 Sent To:ABCDEF"));
    QCOMPARE(p.state().m_SaveKind, qint16(0));
}

void TestRecognition::nonHtmlDocumentIsIgnored()
{
    Portal p;
    p.window->setCurrentUrlText(QStringLiteral("before"));
    // The false argument creates a document that is not HTML, and recognition skips it entirely,
    // even the address line.
    auto file = dom::Document::create(kBase + QStringLiteral("requests/receipt/receipt.cfm?Program=LD"), false);
    p.browser.complete(file);
    QVERIFY(p.captures.isEmpty());
    QCOMPARE(p.window->currentUrlText(), QStringLiteral("before"));
}

// The password and user id come from the Portal's module settings, since clearing gPassword
// elsewhere makes the window ask for it.
void TestRecognition::logOnFillsOnceAndSubmits()
{
    Portal p;
    const QString tipsBefore = p.window->tipsText();
    auto page = loginPage(p.mod.gUrlLogin);
    p.browser.complete(page);
    // Filling both fields and submitting happens without any dialog, and the tips text is left as
    // it was.
    QCOMPARE(fieldValue(page, "userid"), QStringLiteral("lib123"));
    QCOMPARE(fieldValue(page, "mypassword"), QStringLiteral("s3cret"));
    QVERIFY(submitted(page));
    QVERIFY(p.state().m_bLoginDone);
    QVERIFY(p.rig.dialogs.boxes.isEmpty());
    QCOMPARE(p.window->currentUrlText(), p.mod.gUrlLogin);
    QCOMPARE(p.window->tipsText(), tipsBefore);

    // Reached again (a refused password): not filled in a second time.
    auto again = loginPage(p.mod.gUrlLogin);
    // m_bLoginDone, set by the first fill, is what stops the second fill.
    p.browser.complete(again);
    QCOMPARE(fieldValue(again, "userid"), QString());
    QVERIFY(!submitted(again));

    // An address that differs in case or by a query is not the log-on page.
    Portal q;
    // Compared exactly against gUrlLogin, so a different case or an added query makes the page an
    // ordinary one.
    for (const QString& url : {p.mod.gUrlLogin.toUpper(), p.mod.gUrlLogin + "?x=1"}) {
        auto other = loginPage(url);
        q.browser.complete(other);
        QVERIFY(!submitted(other));
    }
    QVERIFY(!q.state().m_bLoginDone);
}

void TestRecognition::logOnAsksForMissingPassword_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("typed") << false;
    QTest::newRow("cancelled") << true;
}

// With no stored password the window asks once in a masked input box. Typed or cancelled, it fills
// what it has and submits.
void TestRecognition::logOnAsksForMissingPassword()
{
    QFETCH(bool, cancel);
    Portal p;
    p.mod.gPassword.clear();
    if (!cancel)
        p.rig.dialogs.queueInput(QStringLiteral("typed!"));
    auto page = loginPage(p.mod.gUrlLogin);
    p.browser.complete(page);

    QCOMPARE(p.rig.dialogs.boxes.size(), 1);
    const ScriptedDialogs::Box& box = p.rig.dialogs.boxes[0];
    QCOMPARE(box.kind, ScriptedDialogs::Box::Kind::Input);
    QCOMPARE(box.text, QStringLiteral("Enter DOCLINE Password: "));
    QCOMPARE(box.title, QStringLiteral("DOCLINE Password (No Automatic Entry)"));
    QCOMPARE(box.defaultText, QString());
    // The box position is given in twips, as the test double records it.
    QCOMPARE(box.leftTwips, 3240);
    QCOMPARE(box.topTwips, 5400);
    QVERIFY(box.masked);
    QCOMPARE(fieldValue(page, "userid"), QStringLiteral("lib123"));
    QCOMPARE(fieldValue(page, "mypassword"), cancel ? QString() : QStringLiteral("typed!"));
    QVERIFY(submitted(page));
    QVERIFY(p.state().m_bLoginDone);
    QVERIFY(p.mod.gPassword.isEmpty());  // the typed password is stored nowhere
    QVERIFY(!p.window->tipsText().contains(QStringLiteral("typed!")));
}

// The test service has its own log-on address from testServiceLoginAddress, which is recognised
// like gUrlLogin.
void TestRecognition::logOnOnTestService()
{
    Portal p;
    auto page = loginPage(portal::testServiceLoginAddress());
    QCOMPARE(page->url(), QStringLiteral("https://doclinetest.nlm.nih.gov/docline/demo/index.cfm"));
    p.browser.complete(page);
    QVERIFY(submitted(page));
    QVERIFY(p.state().m_bLoginDone);
}

// When gIE5Plus is false the log-on page is not filled. A notice goes into the tips instead, and
// the log-on still counts as done.
void TestRecognition::versionFourNotice()
{
    Portal p;
    p.mod.gIE5Plus = false;
    p.window->setTipsColor(kStartColor);
    p.window->setCurrentUrlText(QStringLiteral("before"));
    auto page = loginPage(p.mod.gUrlLogin);
    p.browser.complete(page);
    QCOMPARE(fieldValue(page, "userid"), QString());
    QVERIFY(!submitted(page));
    QVERIFY(p.state().m_bLoginDone);
    QCOMPARE(p.window->tipsText(),
             QStringLiteral("IE4 Users Must Enter Username and Password Here.   It Can't Be Done "
                            "Automatically As In IE5."));
    QCOMPARE(p.window->tipsColor(), kStartColor);
    // The first time, the address line keeps its old text as well as the notice.
    QCOMPARE(p.window->currentUrlText(), QStringLiteral("before"));

    // Once: the page again shows only its address.
    p.window->setTipsText(kStart);
    p.browser.complete(loginPage(p.mod.gUrlLogin));
    QCOMPARE(p.window->tipsText(), kStart);
    QCOMPARE(p.window->currentUrlText(), p.mod.gUrlLogin);
}

// A page on another origin carries fields with the same names and frames the log-on page, and
// nothing may be written into it.
void TestRecognition::framedLogOnPageOnAnotherOriginGetsNothing()
{
    Portal p;
    // Another site's page with fields of the same names frames DOCLINE's log-on page.
    auto outer = loginPage(QStringLiteral("http://127.0.0.2:8080/evil.html"));
    // The framed log-on page refuses access, so only the outer document is reachable.
    addFrame(outer, QStringLiteral("login"), loginPage(p.mod.gUrlLogin), dom::kAccessDenied);
    p.browser.doc = outer;
    // A frame completing at the log-on address while the top document lies elsewhere must not
    // count as reaching the log-on page.
    p.browser.completeFrame(p.mod.gUrlLogin);
    p.browser.complete(outer);
    QCOMPARE(fieldValue(outer, "userid"), QString());
    QCOMPARE(fieldValue(outer, "mypassword"), QString());
    QVERIFY(!submitted(outer));
    QVERIFY(p.rig.dialogs.boxes.isEmpty());
    // The log-on is not marked done, so DOCLINE's own page that follows is still filled.
    QVERIFY(!p.state().m_bLoginDone);

    // DOCLINE's own log-on page afterwards is still filled in.
    auto page = loginPage(p.mod.gUrlLogin);
    p.browser.complete(page);
    QVERIFY(submitted(page));
}

// The document shown can change while the password box is open, and the typed password must then
// go nowhere.
void TestRecognition::logOnPageThatMovesOnDuringThePromptGetsNoPassword()
{
    Portal p;
    p.mod.gPassword.clear();
    p.rig.dialogs.queueInput(QStringLiteral("typed!"));
    auto page = loginPage(p.mod.gUrlLogin);
    auto elsewhere = loginPage(QStringLiteral("http://127.0.0.2:8080/evil.html"));
    // whileOpen runs while the box is up, switching the browser to a page on another origin before
    // the answer returns.
    p.rig.dialogs.whileOpen = [&](const ScriptedDialogs::Box&) { p.browser.doc = elsewhere; };
    p.browser.complete(page);
    QCOMPARE(fieldValue(page, "mypassword"), QString());
    QCOMPARE(fieldValue(elsewhere, "mypassword"), QString());
    QVERIFY(!submitted(page));
    QVERIFY(!submitted(elsewhere));
    // The log-on counts as done all the same: the log-on page shown again is not filled.
    QVERIFY(p.state().m_bLoginDone);
    auto again = loginPage(p.mod.gUrlLogin);
    p.browser.complete(again);
    QCOMPARE(p.rig.dialogs.boxes.size(), 1);
    QCOMPARE(fieldValue(again, "userid"), QString());
    QVERIFY(!submitted(again));
}

// The rows check the scheme, the host without regard to case, and the port, with 443 taken as the
// default for https, against the log-on address, the configured address and the test service.
void TestRecognition::doclineDocument_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("docline");
    // The log-on page is on login.example.org, the configured address on 127.0.0.1:8471.
    QTest::newRow("log-on page's site") << "https://login.example.org/docline/x.cfm" << true;
    QTest::newRow("its default port spelled out") << "https://login.example.org:443/x" << true;
    QTest::newRow("host in capitals") << "https://LOGIN.example.org/x" << true;
    QTest::newRow("configured address's site") << "http://127.0.0.1:8471/docline/x.cfm" << true;
    QTest::newRow("test service") << "https://doclinetest.nlm.nih.gov/docline/x.cfm" << true;
    QTest::newRow("another host") << "http://127.0.0.2:8471/docline/x.cfm" << false;
    QTest::newRow("another port") << "http://127.0.0.1:8472/docline/x.cfm" << false;
    QTest::newRow("another scheme") << "http://login.example.org/docline/x.cfm" << false;
    QTest::newRow("a host that ends like it") << "https://login.example.org.evil.test/x" << false;
    QTest::newRow("address in the path") << "https://evil.test/https://login.example.org/x"
                                         << false;
    QTest::newRow("no host") << "about:blank" << false;
}

// Sets both configured addresses before the call, since IsDoclineDocument reads them from the
// module.
void TestRecognition::doclineDocument()
{
    QFETCH(QString, url);
    QFETCH(bool, docline);
    Portal p;
    p.mod.gUrlLogin = QStringLiteral("https://login.example.org/docline/index.cfm");
    p.mod.gDoclineHTTP = QStringLiteral("http://127.0.0.1:8471/docline/index.cfm");
    // Called directly on a document built from the row's address, without completing it in the
    // browser.
    QCOMPARE(portal::IsDoclineDocument(*emptyPage(url), p.mod), docline);
}

// The site text is scheme, host and port, with the default port written out, as in the :443 of the
// first row.
void TestRecognition::captureOfAnotherSitesPageRefused_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("after");  // what the rule appends after the capture
    QTest::newRow("request receipt")
        << "https://docline.example.org/docline/requests/receipt/receipt.cfm?Program=Doc"
        << "https://docline.example.org:443" << "";
    QTest::newRow("status page on another port")
        << "https://docline.nlm.nih.gov:8443/docline/requests/status/status.cfm?x=1"
        << "https://docline.nlm.nih.gov:8443" << kPrintHint;
    QTest::newRow("transfer") << "http://127.0.0.2:8080/ld/transfer/create_docline_request.cfm"
                              << "http://127.0.0.2:8080" << "";
}

// A capture rule that matches an address on another site captures nothing and shows one red notice
// in its tips.
void TestRecognition::captureOfAnotherSitesPageRefused()
{
    QFETCH(QString, url);
    QFETCH(QString, site);
    QFETCH(QString, after);
    Portal p;
    p.state().m_bLoginDone = true;
    p.window->setTipsColor(kStartColor);
    p.browser.complete(emptyPage(url));
    // Nothing captured; one red line says so in place of the rule's guidance.
    QVERIFY(p.captures.isEmpty());
    // The notice replaces the rule's usual guidance, but text the rule appends after its capture,
    // like kPrintHint on status pages, still follows it.
    QCOMPARE(p.window->tipsText(),
             QStringLiteral("Nothing Saved: This Page Comes From ") + site
                 + QStringLiteral(", Not From DOCLINE.") + after);
    QCOMPARE(p.window->tipsColor(), QColor(255, 0, 0));
}

// The tips column is the expected text. "start" equals kStart, so it means unchanged.
void TestRecognition::otherSitesFrameCapturesNothing_data()
{
    QTest::addColumn<QString>("frameUrl");
    QTest::addColumn<int>("capture");
    QTest::addColumn<QString>("tips");
    QTest::newRow("another site's frame at a receipt address")
        << "https://ads.example.net/x/receipt.cfm?Program=Doc" << 0 << "start";
    QTest::newRow("at a status receipt address")
        << "https://ads.example.net/status.cfm?Type=receipt&Program=LD" << 0 << "start";
    QTest::newRow("at a transfer address")
        << "http://127.0.0.2:80/transfer/create_docline_request.cfm" << 0 << "start";
    QTest::newRow("DOCLINE's own frame at a receipt address")
        << kBase + "requests/receipt/receipt.cfm?Program=Doc" << int(core::skRequestReceipt)
        << "Request Info Will Be Saved in Folder ZUVudo.";
    // Rules that capture nothing still act for another site's frames (Locator+).
    QTest::newRow("another site's Locator+ frame")
        << "http://127.0.0.2/docline/locator/docline_function.html" << 0
        << "To save this item automatically in ZIDadoza, first find the Monograph/Item you want.  "
           "Then click down to the Details Display, and select and copy the NLM UI.  Click back "
           "to Unique Key below, and Paste (or use the 'Save Locator+' button at the end of the "
           "transaction).";
}

// The top-level page matches no rule, so only the frame's address decides what happens.
void TestRecognition::otherSitesFrameCapturesNothing()
{
    QFETCH(QString, frameUrl);
    QFETCH(int, capture);
    QFETCH(QString, tips);
    Portal p;
    p.state().m_bLoginDone = true;
    p.window->setTipsText(kStart);
    p.browser.doc = emptyPage(kBase + QStringLiteral("home/links.cfm"));
    // Completing the same frame twice checks that each completion captures on its own, giving two
    // captures for DOCLINE's frame.
    p.browser.completeFrame(frameUrl);
    p.browser.completeFrame(frameUrl);
    QCOMPARE(p.captures.size(), capture ? 2 : 0);
    for (const Captured& c : p.captures)
        QCOMPARE(c.kind, capture);
    QCOMPARE(p.window->tipsText(), tips);
    // The address line shows the frame's address whether or not its site is DOCLINE's.
    QCOMPARE(p.window->currentUrlText(), frameUrl);
}

namespace {

// The main window over the stand-in's pages, served under DOCLINE's production address so that
// the page-address list's defaults recognise them.
struct StandinPortal {
    // The fixture site serves files from the pages directory through the routes file, under the
    // given origin.
    html::FixtureSite site{QStringLiteral(ZID_STANDIN_PAGES),
                           QStringLiteral(ZID_SOURCE_DIR "/standin/routes.txt"),
                           QStringLiteral("https://docline.nlm.nih.gov")};
    // Declared after site, and p after browser, because members initialise in declaration order
    // and each takes a pointer to the one before.
    FixtureBrowser browser{&site, nullptr};
    Portal p{false, {}, &browser};
};

}  // namespace

// The kinds column lists every capture expected, in order, so an empty list means none. borrowView
// is the state after loading.
void TestRecognition::standinPages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<bool>("borrowView");
    QTest::newRow("cancel confirmation with sub-frames")
        << "/docline/requests/status/statuscancel.cfm?ReqNum=92345678"
        << QList<int>{core::skCancel} << true;
    // Unlike cancelTest, this page yields no capture at all when the last MAINFRAME frame lacks
    // the notice.
    QTest::newRow("cancel page, two MAINFRAME frames, the last without the notice")
        << "/docline/requests/status/statuscancel.cfm?ReqNum=92345699" << QList<int>{} << true;
    QTest::newRow("request receipt")
        << "/docline/requests/receipt/receiptFrame.cfm?Program=Doc"
        << QList<int>{core::skRequestReceipt} << false;
    QTest::newRow("status receipt")
        << "/docline/requests/status/status.cfm?Type=receipt&Program=Doc&req_seq=12345678"
        << QList<int>{core::skRequestReceipt} << true;
}

// Navigating the fixture browser runs the same recognition as the direct completions above, with
// the fixture's own frames.
void TestRecognition::standinPages()
{
    QFETCH(QString, path);
    QFETCH(QList<int>, kinds);
    QFETCH(bool, borrowView);
    StandinPortal s;
    s.browser.navigate(path);
    QList<int> got;
    for (const Captured& c : s.p.captures) {
        got.append(c.kind);
        // Each capture must receive the top-level document that the browser ends on.
        QCOMPARE(c.doc, s.browser.document());
    }
    QCOMPARE(got, kinds);
    QCOMPARE(s.p.window->recognition().state().m_bBorrowView, borrowView);
}

// Counts the value writes and submits that the browser records while the log-on page loads.
void TestRecognition::logOnOnStandinPage()
{
    StandinPortal s;
    s.browser.navigate(QStringLiteral("/docline/index.cfm"));
    QStringList values;
    int submits = 0;
    for (const RecordedWrite& w : s.browser.writes()) {
        if (w.kind == RecordedWrite::Kind::Value)
            values.append(w.text);
        // The bool comparison adds 1 for each submit write.
        submits += w.kind == RecordedWrite::Kind::Submit;
    }
    QCOMPARE(values, (QStringList{"lib123", "s3cret"}));
    QCOMPARE(submits, 1);
    QVERIFY(s.p.window->recognition().state().m_bLoginDone);
    s.browser.navigate(QStringLiteral("/docline/index.cfm"));
    // A second visit adds nothing to the three writes from the first, the two values and one
    // submit, because the log-on is already done.
    QCOMPARE(s.browser.writes().size(), 3);
}

// Builds the test application's main, which runs every private slot of TestRecognition.
QTEST_MAIN(TestRecognition)
#include "test_recognition.moc"
