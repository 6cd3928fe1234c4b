// Brief receipts, lending and Loansome Doc updates, cancels and Loansome Doc transfers.
#include "capture/ExchangeFiles.h"
#include "platform/Text.h"
#include "html/FixtureSite.h"
#include "support/CaptureRig.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTest>

using namespace capture;
using pages::FrameSpec;

// Each slot builds a page with pages:: or loads one from the fixture site, hands it to
// CaptureRig::save with one save kind, then checks which exchange files exist, their bytes, and
// the tips text and colour left in the rig's ui. Data-driven slots take their rows from the
// matching _data slot.
class TestActionCaptures : public QObject {
    Q_OBJECT

private slots:
    void updateRequestNumber_data();
    void updateRequestNumber();
    void updatePagesAppendInOnePiece();
    void updateWithoutTableEndsTheCapture();
    void cancelList_data();
    void cancelList();
    void cancelListRepeat();
    void cancelHeaderDate_data();
    void cancelHeaderDate();
    void cancelWithSubFrames();
    void cancelTwoMainFrames();
    void cancelFailureStaysInView();
    void briefReceipt_data();
    void briefReceipt();
    void briefReceiptCandidates_data();
    void briefReceiptCandidates();
    void briefReceiptReplacesAndCleans();
    void briefReceiptRefusedFrames();
    void briefReceiptOnlyFromSubFrames();
    void cancelTableWithoutTextEndsTheCapture();
    void transfer_data();
    void transfer();
    void transferTwoRecords();
    void transferWithoutNumber();
    void transferKeepsItsNumberThroughThePrompt();
    void transferFailureReported();

private:
    std::shared_ptr<dom::Document> load(const QString& url) const { return m_site.load(url); }
    html::FixtureSite m_site{QStringLiteral(ZID_STANDIN_PAGES),
                             QStringLiteral(ZID_SOURCE_DIR "/standin/routes.txt")};
};

namespace {

// The expected success line: kLendLead, "123" and a path give the lead, then "123...  to Action
// File:  " and the path.
QString updateReport(const QString& lead, const QString& number, const QString& path)
{
    return lead + number + QStringLiteral("...  to Action File:  ") + path;
}

const QString kLendLead = QStringLiteral("Lend Update Action Saved For Items Beginning With:  ");
const QString kCancelLead = QStringLiteral("Cancel Recorded For Items Beginning With:  ");

// The header of a cancel list saved today, with the month abbreviated in the given locale.
QByteArray cancelHeader(const QLocale& monthLocale = QLocale())
{
    // Uses today's real date, so the header matches only saves that also use today;
    // cancelHeaderDate pins the date instead.
    const QDate today = QDate::currentDate();
    const QString date = monthLocale.monthName(today.month(), QLocale::ShortFormat)
                         + u' ' + QString::number(today.day()) + QStringLiteral(", ")
                         + QString::number(today.year());
    // value() assumes the month encodes, so callers pass a locale whose month name fits
    // Windows-1252. The second line keeps a blank before its line end.
    return "DOCLINE Requests Updated - " + platform::encodeCp1252(date).value()
           + "\r\nRequest Number Action \r\n";
}

// The user's locale for one test; the system's again afterwards.
struct UserLocale {
    // An empty name keeps whatever default is in force.
    explicit UserLocale(const QString& name)
    {
        if (!name.isEmpty())
            QLocale::setDefault(QLocale(name));
    }
    // Always resets to the system locale, so one test's choice cannot leak into the next.
    ~UserLocale() { QLocale::setDefault(QLocale::system()); }
};

// A cancel confirmation without sub-frames: the first div's descendant 2 holds the list, whose
// descendants 2, 5, 8… are the items.
std::shared_ptr<dom::Document> cancelListPage(const QStringList& items)
{
    pages::Page p = pages::page();
    dom::Element* div = p.add(QStringLiteral("div"));
    dom::Element* para = p.add(QStringLiteral("p"), div);
    p.add(QStringLiteral("b"), para, QStringLiteral("The following request(s) were canceled:"));
    dom::Element* list = p.add(QStringLiteral("ul"), div);
    // Each item adds li, span and b, three descendants, which places the items at every third
    // descendant.
    for (const QString& item : items) {
        dom::Element* li = p.add(QStringLiteral("li"), list);
        dom::Element* span = p.add(QStringLiteral("span"), li);
        p.add(QStringLiteral("b"), span, item);
    }
    return p.doc;
}

// result picks the second line: true when the number followed "Result:", pointing to the request
// number, and false when it points to the Full Display button.
QString briefReport(const QString& path, bool result)
{
    return QStringLiteral("Brief Request Info Saved to File:  ") + path + QStringLiteral("\r\n")
           + (result ? QStringLiteral("Click on the Request Number below to save the complete "
                                      "data set.")
                     : QStringLiteral("Click on the 'Full Display' Button below to save the "
                                      "complete data set.[Click this box to restore a hidden "
                                      "Patron List.]"));
}

}  // namespace

// The rows form the first table. The expected numbers show the rule: the first row whose first
// cell is numeric, or starts with "Request Number" in exactly that case, wins and gives either
// that numeric cell or the cell after the label.
void TestActionCaptures::updateRequestNumber_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("number");  // "": nothing written
    QTest::newRow("label row") << QList<QStringList>{{"Lending Update Results"},
                                                     {"Request Number", "123"},
                                                     {"Action", "Filled"}}
                               << "123";
    QTest::newRow("label with more text") << QList<QStringList>{{"Request Numbers", "456"}}
                                          << "456";
    QTest::newRow("numeric first cell before the label")
        << QList<QStringList>{{"77", "x"}, {"Request Number", "123"}} << "77";
    // Case matters: REQUEST NUMBER is not a label, and no other row is numeric.
    QTest::newRow("label in other case")
        << QList<QStringList>{{"REQUEST NUMBER", "123"}, {"Action", "Filled"}} << "";
    QTest::newRow("label in other case, numeric first cell later")
        << QList<QStringList>{{"request number", "123"}, {"88", "Filled"}} << "88";
    QTest::newRow("no numeric row") << QList<QStringList>{{"Action", "Filled"}} << "";
}

void TestActionCaptures::updateRequestNumber()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, number);
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    // A second table holding 999 follows; 999 is never the answer, so only the first table counts.
    const auto working = pages::tablesPage({rows, {{QStringLiteral("999")}}});
    rig.save(pages::frameset({pages::mainWithSub(working)}), skLendUpdate);
    const QString path = rig.loanPath(QStringLiteral("LendUpdt.txt"));
    // Without a number, nothing is written and the tips keep the text set before.
    if (number.isEmpty()) {
        QCOMPARE(rig.exchangeFiles(), QStringList());
        QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));
        return;
    }
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("ZUVudo/LendUpdt.txt")});
    // The file holds exactly the first table's inner text as Latin-1, with no header or line end.
    QCOMPARE(PlatformRig::readBytes(path),
             working->all().tags(QStringLiteral("TABLE")).item(0)->innerText().toLatin1());
    QCOMPARE(rig.ui.tips, updateReport(kLendLead, number, path));
}

void TestActionCaptures::updatePagesAppendInOnePiece()
{
    CaptureRig rig;
    const auto lend = load(QStringLiteral("/docline/requests/lend/updateRequests.cfm?lend_TYPE=ill"));
    rig.save(lend, skLendUpdate);
    // Saving twice appends, so the file must be two exact copies with nothing between them.
    rig.save(lend, skLendUpdate);
    const QByteArray once = rig.loanFile(QStringLiteral("LendUpdt.txt"));
    QVERIFY(!once.isEmpty());
    // Halving works because both appends are the same bytes.
    const QByteArray table = once.left(once.size() / 2);
    QCOMPARE(once, table + table);
    QVERIFY(!table.endsWith("\r\n"));
    // Cells are tab-joined: the label cell, a tab, then the number.
    QVERIFY(table.contains("Request Number\t72345678"));
    QCOMPARE(rig.ui.tips, updateReport(kLendLead, QStringLiteral("72345678"),
                                       rig.loanPath(QStringLiteral("LendUpdt.txt"))));

    // The LDX kind writes to the borrow folder under its own lead text.
    rig.save(load(QStringLiteral("/docline/requests/lend/updateRequests.cfm?lend_TYPE=ld")),
             skLDXUpdate);
    const QString path = rig.borrowPath(QStringLiteral("LDXUpdt.txt"));
    QVERIFY(QFile::exists(path));
    QVERIFY(rig.ui.tips.startsWith(QLatin1String("LDX Action Saved For Items Beginning With:  ")));
    QVERIFY(rig.ui.tips.endsWith(QStringLiteral("...  to Action File:  ") + path));
}

void TestActionCaptures::updateWithoutTableEndsTheCapture()
{
    const auto valid = pages::tablesPage({{{QStringLiteral("Request Number"), QStringLiteral("5")}}});
    pages::Page error = pages::page();
    error.add(QStringLiteral("p"), nullptr, QStringLiteral("An error occurred."));
    const auto noNumber = pages::tablesPage({{{QStringLiteral("Action"), QStringLiteral("x")}}});

    CaptureRig rig;
    // A first main frame without any table ends the walk, so the valid table after it is not
    // saved.
    rig.save(pages::frameset({pages::mainOwn(error.doc), pages::mainOwn(valid)}), skLendUpdate);
    // Under the cancel kind, a main frame with no document given kObjectRequired leaves nothing
    // saved either.
    rig.save(pages::frameset({FrameSpec{QStringLiteral("MAINFRAME"), nullptr, dom::kObjectRequired},
                              pages::mainOwn(valid)}),
             skCancel);
    // A main frame whose document cannot be read ends the capture before a list layout after it.
    const FrameSpec unreadable{QStringLiteral("MAINFRAME"), nullptr};
    rig.save(pages::frameset({unreadable, pages::mainOwn(valid)}), skLendUpdate);
    rig.save(pages::frameset({unreadable, pages::mainOwn(cancelListPage({"101"}))}), skCancel);
    // None of the four saves wrote anything.
    QCOMPARE(rig.exchangeFiles(), QStringList());

    // A table without a number lets the walk go on to the next main frame.
    rig.save(pages::frameset({pages::mainOwn(noNumber), pages::mainOwn(valid)}), skLendUpdate);
    // Cells of a row are joined with a tab, and no line end is added.
    QCOMPARE(rig.loanFile(QStringLiteral("LendUpdt.txt")), QByteArray("Request Number\t5"));
}

void TestActionCaptures::cancelList_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("locale");  // the user's; "": the system's
    QTest::addColumn<QString>("monthIn");  // the locale of the header's month
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("first");
    const QString threeNumbers = "/docline/requests/status/statuscancel.cfm?ReqNum=92345680";
    // Each list item becomes "<item> Canceled" followed by CRLF; cancelList then expects one more
    // CRLF closing the record.
    const QByteArray threeLines("92345680 Canceled\r\n92345681 Canceled\r\n92345682 Canceled\r\n");
    QTest::newRow("three numbers") << threeNumbers << "" << "" << threeLines << "92345680";
    // Only the first item has to be numeric; a later text item is written like the others.
    QTest::newRow("a trailing item that is not numeric")
        << "/docline/requests/status/statuscancel.cfm?ReqNum=92345690" << "" << ""
        << QByteArray("92345690 Canceled\r\n92345691 Canceled\r\nEnd of list Canceled\r\n")
        << "92345690";
    QTest::newRow("a month name the file can hold")
        << threeNumbers << "fr_FR" << "fr_FR" << threeLines << "92345680";
    // Cyrillic month names: the English abbreviation, and the record is still written.
    QTest::newRow("a month name the file cannot hold")
        << threeNumbers << "ru_RU" << "C" << threeLines << "92345680";
}

void TestActionCaptures::cancelList()
{
    QFETCH(QString, url);
    QFETCH(QString, locale);
    QFETCH(QString, monthIn);
    QFETCH(QByteArray, lines);
    QFETCH(QString, first);
    // The locale is set before the rig exists and undone when the slot returns.
    const UserLocale user(locale);
    CaptureRig rig;
    rig.save(load(url), skCancel);
    const QString path = rig.borrowPath(QStringLiteral("Cancel.txt"));
    QCOMPARE(PlatformRig::readBytes(path),
             cancelHeader(monthIn.isEmpty() ? QLocale() : QLocale(monthIn)) + lines + "\r\n");
    QCOMPARE(rig.ui.tips, updateReport(kCancelLead, first, path));
    // Black marks a save without failure.
    QCOMPARE(rig.ui.color, QColor(Qt::black));
    // Checks the date layout apart from the month's spelling, as in "- Aug 16, 2010" then CRLF;
    // reading the bytes as Latin-1 lets a non-ASCII month still match \S+.
    QVERIFY(QString::fromLatin1(PlatformRig::readBytes(path))
                .contains(QRegularExpression(QStringLiteral("- \\S+ \\d{1,2}, \\d{4}\r\n"))));
}

void TestActionCaptures::cancelListRepeat()
{
    CaptureRig rig;
    // A repeated number ends the list: 101, 101, 103 writes only the line for 101.
    rig.save(pages::frameset({pages::mainOwn(cancelListPage({"101", "101", "103"}))}), skCancel);
    QCOMPARE(rig.borrowFile(QStringLiteral("Cancel.txt")),
             cancelHeader() + "101 Canceled\r\n\r\n");

    CaptureRig notNumeric;
    // A first item that is not numeric writes nothing.
    notNumeric.save(pages::frameset({pages::mainOwn(cancelListPage({"Nothing", "102"}))}),
                    skCancel);
    pages::Page noList = pages::page();
    // A number outside any list is not saved either.
    noList.add(QStringLiteral("div"), nullptr, QStringLiteral("101"));
    notNumeric.save(pages::frameset({pages::mainOwn(noList.doc)}), skCancel);
    QCOMPARE(notNumeric.exchangeFiles(), QStringList());
}

void TestActionCaptures::cancelHeaderDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("two-digit day")
        << QDate(2010, 8, 16) << QByteArray("DOCLINE Requests Updated - Aug 16, 2010\r\n");
    QTest::newRow("one-digit day, no leading zero")
        << QDate(2024, 3, 5) << QByteArray("DOCLINE Requests Updated - Mar 5, 2024\r\n");
}

void TestActionCaptures::cancelHeaderDate()
{
    QFETCH(QDate, today);
    QFETCH(QByteArray, header);
    const UserLocale user(QStringLiteral("en_US"));
    CaptureRig rig;
    // The rig's date source returns the row's date; the lambda holds today by reference, which
    // lives until the slot ends.
    rig.env.today = [&] { return today; };
    rig.save(pages::frameset({pages::mainOwn(cancelListPage({"101"}))}), skCancel);
    // Day numbers carry no leading zero: 5 March 2024 gives "Mar 5, 2024".
    QCOMPARE(rig.borrowFile(QStringLiteral("Cancel.txt")),
             header + "Request Number Action \r\n101 Canceled\r\n\r\n");
}

void TestActionCaptures::cancelWithSubFrames()
{
    CaptureRig rig;
    rig.save(load(QStringLiteral("/docline/requests/status/statuscancel.cfm?ReqNum=92345678")),
             skCancel);
    const QString path = rig.borrowPath(QStringLiteral("Cancel.txt"));
    // With sub-frames, the table text is saved as it stands: tab-separated cells, no dated header
    // and no closing blank line.
    QCOMPARE(PlatformRig::readBytes(path),
             QByteArray("Request Number\tAction\r\n92345678\tCanceled\r\n92345679\tCanceled\r\n"));
    QCOMPARE(rig.ui.tips, updateReport(kCancelLead, QStringLiteral("92345678"), path));
}

void TestActionCaptures::cancelTwoMainFrames()
{
    // Each main frame of the list layout saves; a save does not end the walk.
    CaptureRig rig;
    rig.save(pages::frameset({pages::mainOwn(cancelListPage({"101"})),
                              pages::mainOwn(cancelListPage({"201", "202"}))}),
             skCancel);
    const QString path = rig.borrowPath(QStringLiteral("Cancel.txt"));
    // Each list appends a full record with its own header; the tips name the first number of the
    // last list saved.
    QCOMPARE(PlatformRig::readBytes(path),
             cancelHeader() + "101 Canceled\r\n\r\n" + cancelHeader()
                 + "201 Canceled\r\n202 Canceled\r\n\r\n");
    QCOMPARE(rig.ui.tips, updateReport(kCancelLead, QStringLiteral("201"), path));
}

void TestActionCaptures::cancelFailureStaysInView()
{
    // The first list cannot be written (a name outside the code page); the second can. The lost
    // record stays in view, with its reason as the system gave it, above the later report; the
    // lost record's line end does not reach the file either.
    CaptureRig rig;
    // U+042F cannot be encoded, so the whole first record is dropped, 101 included.
    rig.save(pages::frameset({pages::mainOwn(cancelListPage({"101", QStringLiteral("\u042F")})),
                              pages::mainOwn(cancelListPage({"201"}))}),
             skCancel);
    const QString path = rig.borrowPath(QStringLiteral("Cancel.txt"));
    QCOMPARE(PlatformRig::readBytes(path), cancelHeader() + "201 Canceled\r\n\r\n");
    // The failure line, with the system's reason, comes before the report of the later list,
    // joined by CRLF.
    QCOMPARE(rig.ui.tips,
             QStringLiteral("Could NOT Save to:  ") + path
                 + QStringLiteral("  The text holds a character (U+042F) that Windows-1252 cannot "
                                  "store.\r\n")
                 + updateReport(kCancelLead, QStringLiteral("201"), path));
    // The tips stay red even though the later list was saved.
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
}

void TestActionCaptures::briefReceipt_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("number");  // "": nothing written
    // The result column is true when the number came after "Result:", which selects briefReport's
    // request-number hint.
    QTest::addColumn<bool>("result");
    QTest::newRow("Result: line")
        << "/docline/requests/borrow/createJournalTransaction.cfm" << "62345678" << true;
    QTest::newRow("number alone") << "/docline/requests/borrow/createJournalTransaction.cfm?UI=22222222"
                                  << "62345679" << false;
    QTest::newRow("fifth table row")
        << "/docline/requests/borrow/createJournalTransaction.cfm?UI=44444444" << "62345681"
        << false;
    // The resubmit page yields no number, so nothing is written.
    QTest::newRow("Resubmit") << "/docline/requests/borrow/resubmit_info.cfm" << "" << false;
    // Neither the no-break space after the number nor the tab of the cell before it names the file.
    QTest::newRow("number followed by &nbsp;")
        << "/docline/requests/borrow/createJournalTransaction.cfm?UI=66666666" << "62345679"
        << false;
    QTest::newRow("Result: in a cell of its own")
        << "/docline/requests/borrow/createJournalTransaction.cfm?UI=77777777" << "62345682"
        << true;
}

void TestActionCaptures::briefReceipt()
{
    QFETCH(QString, url);
    QFETCH(QString, number);
    QFETCH(bool, result);
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    const auto top = load(url);
    rig.save(top, skBriefReceipt);
    if (number.isEmpty()) {
        QCOMPARE(rig.exchangeFiles(), QStringList());
        QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));
        QCOMPARE(rig.routedTexts, QStringList());
        return;
    }
    // The receipt is named after its number, in the borrow folder.
    const QString path = rig.borrowPath(number + QStringLiteral(".txt"));
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/") + number + ".txt"});
    const QByteArray receipt = PlatformRig::readBytes(path);
    QVERIFY(receipt.contains("was routed to OTHRLB for "));
    // The saved text is trimmed of leading and trailing line ends.
    QVERIFY(!receipt.startsWith("\r\n") && !receipt.endsWith("\r\n"));
    QCOMPARE(rig.ui.tips, briefReport(path, result));
    // The text handed to routedTexts is the same text that the file holds.
    QCOMPARE(rig.routedTexts, QStringList{QString::fromLatin1(receipt)});
}

// The expected numbers show the order of candidates: the span in the third div, then the fourth
// table row, then the fifth. An empty or all-blank candidate passes to the next one. Otherwise the
// text before its first blank or other white space decides: a directly preceding "Result:" is
// dropped, a number is saved, exactly "No" warns, and anything else stops the search with nothing
// written.
void TestActionCaptures::briefReceiptCandidates_data()
{
    QTest::addColumn<QString>("third");  // the text of descendant 1 of the third div
    QTest::addColumn<QString>("row3");
    QTest::addColumn<QString>("row4");
    QTest::addColumn<QString>("number");  // "": nothing written
    QTest::newRow("Result: directly followed by the number")
        << "Result:123 Request created" << "" << "" << "123";
    // "No" (as the text before the first blank) warns; the same word in other letters says
    // nothing.
    QTest::newRow("No") << "No" << "" << "" << "No";
    // Only the text before the first blank is compared, so "No request" warns too.
    QTest::newRow("No and more words") << "No request" << "" << "" << "No";
    QTest::newRow("no in small letters") << "no" << "" << "" << "";
    QTest::newRow("NO in capitals") << "NO" << "" << "" << "";
    // The text before the blank is "Result:" alone, which is not a number, so nothing is saved.
    QTest::newRow("Result: and a blank") << "Result: 123" << "" << "" << "";
    // An all-blank third div passes to the fourth row, whose text before the blank, 456, is saved.
    QTest::newRow("blank third div: fourth row") << " " << "456 Routed" << "" << "456";
    // An empty third div and an all-blank fourth row pass to the fifth row.
    QTest::newRow("fourth row blank: fifth row") << "" << " " << "789" << "789";
    // A leading blank leaves nothing before it, and the search still stops rather than reaching
    // 456.
    QTest::newRow("candidate starting with a blank") << " 123" << "456" << "" << "";
    QTest::newRow("not numeric") << "Pending" << "456" << "" << "";
    // A no-break space, a line feed and a tab each end the number as a blank does.
    QTest::newRow("number and a no-break space") << "62345679\u00A0" << "" << "" << "62345679";
    QTest::newRow("number and a line end") << "62345679\n" << "" << "" << "62345679";
    QTest::newRow("number and a tab") << "62345679\t" << "" << "" << "62345679";
}

void TestActionCaptures::briefReceiptCandidates()
{
    QFETCH(QString, third);
    QFETCH(QString, row3);
    QFETCH(QString, row4);
    QFETCH(QString, number);
    pages::Page p = pages::page();
    p.add(QStringLiteral("div"), nullptr, QStringLiteral("Request was routed to OTHRLB for Doe"));
    p.add(QStringLiteral("div"), nullptr, QStringLiteral("Citation"));
    dom::Element* para = p.add(QStringLiteral("p"), p.add(QStringLiteral("div")));
    dom::Element* span = p.add(QStringLiteral("span"), para);
    // Pre white-space keeps the candidate's blanks in its inner text.
    span->setLayout(QStringLiteral("inline"), QStringLiteral("pre"), true);
    if (!third.isEmpty())
        p.doc->appendText(third, span);
    // Three rows come first, so the two appended rows are the fourth and fifth.
    dom::Element* t = p.table({{"a"}, {"b"}, {"c"}});
    for (const QString& cell : {row3, row4}) {
        dom::Element* tr = p.add(QStringLiteral("tr"), t->children().item(0));
        dom::Element* td = p.add(QStringLiteral("td"), tr);
        td->setLayout(QStringLiteral("table-cell"), QStringLiteral("pre"), true);
        if (!cell.isEmpty())
            p.doc->appendText(cell, td);
    }
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    rig.save(pages::frameset({pages::mainWithSub(p.doc)}), skBriefReceipt);
    // "No" in the expected column marks the warning case: red tips, one beep and no file.
    if (number == QLatin1String("No")) {
        QCOMPARE(rig.exchangeFiles(), QStringList());
        QCOMPARE(rig.ui.color, QColor(255, 0, 0));
        QCOMPARE(rig.ui.tips, QStringLiteral("No save here.  BE SURE ALWAYS TO DISPLAY THE FULL "
                                             "REQUEST BY CLICKING REQUEST NUMBERS OR FULL DISPLAY "
                                             "BUTTON!"));
        QCOMPARE(rig.platform.dialogs.beeps, 1);
        return;
    }
    if (number.isEmpty()) {
        QCOMPARE(rig.exchangeFiles(), QStringList());
        QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));
        QCOMPARE(rig.platform.dialogs.beeps, 0);
        return;
    }
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/") + number + ".txt"});
    // The request-number hint appears only when the candidate began with "Result:".
    QCOMPARE(rig.ui.tips, briefReport(rig.borrowPath(number + ".txt"),
                                      third.startsWith(QLatin1String("Result:"))));
}

void TestActionCaptures::briefReceiptReplacesAndCleans()
{
    CaptureRig rig;
    const QString path = rig.borrowPath(QStringLiteral("62345678.txt"));
    // An older 500-byte file of the same name must be replaced, not appended to.
    PlatformRig::writeBytes(path, QByteArray(500, 'x'));
    pages::Page p = pages::page();
    dom::Element* first = p.add(QStringLiteral("div"));
    // Ł and ź are outside Windows-1252. The expected bytes show ó kept as byte F3 and the br
    // turned into CRLF, with only the first div saved.
    p.doc->appendText(QString::fromUtf8("Routed to \u0141\u00f3d\u017a."), first);
    p.add(QStringLiteral("br"), first);
    p.doc->appendText(QStringLiteral("Keep this receipt."), first);
    p.add(QStringLiteral("div"), nullptr, QStringLiteral("Citation"));
    p.add(QStringLiteral("span"), p.add(QStringLiteral("p"), p.add(QStringLiteral("div"))),
          QStringLiteral("Result:62345678 created"));
    rig.save(pages::frameset({pages::mainWithSub(p.doc)}), skBriefReceipt);
    QCOMPARE(PlatformRig::readBytes(path), QByteArray("Routed to \xf3" "d\r\nKeep this receipt."));
    QCOMPARE(rig.ui.tips, briefReport(path, true));
}

void TestActionCaptures::briefReceiptRefusedFrames()
{
    CaptureRig rig;
    // The Save Locator tool starts hidden and disabled, so the hook can see each refusal reveal
    // and enable it.
    rig.ui.visible[core::Tool::SaveLocator] = false;
    rig.ui.enabled[core::Tool::SaveLocator] = false;
    int boxesSeen = 0;
    rig.platform.dialogs.whileOpen = [&](const ScriptedDialogs::Box&) {
        ++boxesSeen;
        // Beeps equal to boxes seen means each beep comes just before its own box.
        QCOMPARE(rig.platform.dialogs.beeps, boxesSeen);  // each box after its own beep
        QVERIFY(rig.ui.toolVisible(core::Tool::SaveLocator));
        QVERIFY(rig.ui.toolEnabled(core::Tool::SaveLocator));
    };
    // Two Locator+ frames from another origin, then the receipt.
    rig.save(load(QStringLiteral("/docline/requests/borrow/createJournalTransaction.cfm?UI=55555555")),
             skBriefReceipt);
    QCOMPARE(rig.platform.dialogs.boxes.size(), 2);
    QCOMPARE(rig.platform.dialogs.beeps, 2);
    for (const auto& box : rig.platform.dialogs.boxes) {
        QCOMPARE(box.title, QStringLiteral("Cannot Save Automatically"));
        QCOMPARE(box.icon, platform::Dialogs::Icon::Critical);
        QCOMPARE(box.text,
                 QStringLiteral("Can't Save This Page Automatically.  \r\n"
                                "Access to the Document is Denied at the NLM Server.  \r\n"
                                "Click on the Full Display (or Request Number) to Display that "
                                "Full Info Page, but first,\r\n"
                                "Click on the 'Save Locator' Button below to force a Save on "
                                "this page as well."));
    }
    QVERIFY(rig.ui.toolVisible(core::Tool::SaveLocator));
    // The refusals do not stop the walk: the receipt after them is still saved.
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/62345678.txt")});

    // "No": the red warning and a beep (other letter cases: see the candidates table).
    CaptureRig no;
    no.save(load(QStringLiteral("/docline/requests/borrow/createJournalTransaction.cfm?UI=33333333")),
            skBriefReceipt);
    QCOMPARE(no.ui.color, QColor(255, 0, 0));
    QCOMPARE(no.ui.tips, QStringLiteral("No save here.  BE SURE ALWAYS TO DISPLAY THE FULL REQUEST "
                                        "BY CLICKING REQUEST NUMBERS OR FULL DISPLAY BUTTON!"));
    QCOMPARE(no.platform.dialogs.beeps, 1);
    QCOMPARE(no.exchangeFiles(), QStringList());
}

void TestActionCaptures::briefReceiptOnlyFromSubFrames()
{
    // A receipt page that would be saved from a sub-frame is passed over as a main frame's own
    // page; the walk goes on to the next main frame.
    pages::Page p = pages::page();
    p.add(QStringLiteral("div"), nullptr, QStringLiteral("Request was routed to OTHRLB for Doe"));
    p.add(QStringLiteral("div"), nullptr, QStringLiteral("Citation"));
    p.add(QStringLiteral("span"), p.add(QStringLiteral("p"), p.add(QStringLiteral("div"))),
          QStringLiteral("Result:62345678 created"));
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    rig.save(pages::frameset({pages::mainOwn(p.doc)}), skBriefReceipt);
    QCOMPARE(rig.exchangeFiles(), QStringList());
    QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));
    QCOMPARE(rig.routedTexts, QStringList());

    // The same page goes in twice, first as a main frame's own page, then in a sub-frame; only the
    // second is saved.
    rig.save(pages::frameset({pages::mainOwn(p.doc), pages::mainWithSub(p.doc)}), skBriefReceipt);
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/62345678.txt")});
    // Only the first div's text reaches the file.
    QCOMPARE(rig.borrowFile(QStringLiteral("62345678.txt")),
             QByteArray("Request was routed to OTHRLB for Doe"));
}

void TestActionCaptures::cancelTableWithoutTextEndsTheCapture()
{
    // A cancel confirmation in a sub-frame whose first table holds no text ends the capture:
    // the list layout of a later main frame is not saved.
    pages::Page empty = pages::page();
    // A table whose only cell is empty.
    empty.table({{QString()}});
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    rig.save(pages::frameset({pages::mainWithSub(empty.doc),
                              pages::mainOwn(cancelListPage({"101"}))}),
             skCancel);
    // The empty table stops the walk before the later list, and the tips keep their text.
    QCOMPARE(rig.exchangeFiles(), QStringList());
    QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));

    // A table with text but no number lets the walk go on.
    pages::Page text = pages::page();
    text.table({{QStringLiteral("Nothing canceled")}});
    rig.save(pages::frameset({pages::mainWithSub(text.doc),
                              pages::mainOwn(cancelListPage({"101"}))}),
             skCancel);
    // The text table in the sub-frame gave no number, so the later main frame's list is saved.
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/Cancel.txt")});
}

void TestActionCaptures::transfer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    // The typed LIBID is upper-cased and cut to six characters, so abcdefgh gives ABCDEF; each
    // record starts with CRLF.
    QTest::newRow("eight small letters") << "abcdefgh" << QByteArray("\r\n123 Sent To:ABCDEF");
    // A cancelled prompt still writes the record, with nothing after "Sent To:".
    QTest::newRow("cancelled") << "" << QByteArray("\r\n123 Sent To:");
}

void TestActionCaptures::transfer()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    CaptureRig rig;
    auto& dialogs = rig.platform.dialogs;
    // With no queued input, the input box returns an empty string, as a cancel does.
    if (!typed.isEmpty())
        dialogs.queueInput(typed);
    QString tipsWhileAsking;
    // Captures the tips shown while the prompt is open.
    dialogs.whileOpen = [&](const ScriptedDialogs::Box&) { tipsWhileAsking = rig.ui.tips; };
    // No page is given; the number comes from the recognition view.
    rig.save(nullptr, skLDXTransfer, {false, QStringLiteral("123")});

    QCOMPARE(tipsWhileAsking, QStringLiteral("We can't access this page directly but we have all "
                                             "the data for request number 123 already on file.  "
                                             "We just need the Routed-To LIBID."));
    QCOMPARE(dialogs.boxes.size(), 1);
    const auto& box = dialogs.boxes[0];
    QCOMPARE(box.kind, ScriptedDialogs::Box::Kind::Input);
    QCOMPARE(box.text, QStringLiteral("Enter the Routed-To LIBID: "));
    QCOMPARE(box.title, QStringLiteral("Loansome Doc Transfer Library"));
    QCOMPARE(box.defaultText, QString());
    // The prompt's position is given in twips, and entry is not masked.
    QCOMPARE(box.leftTwips, 3240);
    QCOMPARE(box.topTwips, 5400);
    QVERIFY(!box.masked);
    const QString path = rig.borrowPath(QStringLiteral("LDXTrfer.txt"));
    QCOMPARE(PlatformRig::readBytes(path), bytes);
    QCOMPARE(rig.ui.tips, QStringLiteral("Transfer Library Saved to File:  ") + path + u'.');
}

void TestActionCaptures::transferTwoRecords()
{
    CaptureRig rig;
    // Two answers are queued for the two saves and taken in order.
    rig.platform.dialogs.queueInput(QStringLiteral("othrlb"));
    rig.platform.dialogs.queueInput(QStringLiteral("Xy"));
    rig.save(nullptr, skLDXTransfer, {false, QStringLiteral("123")});
    rig.save(nullptr, skLDXTransfer, {false, QStringLiteral("124")});
    // Records append, each after a CRLF, so the file ends without one; Xy becomes XY.
    QCOMPARE(rig.borrowFile(QStringLiteral("LDXTrfer.txt")),
             QByteArray("\r\n123 Sent To:OTHRLB\r\n124 Sent To:XY"));
}

void TestActionCaptures::transferWithoutNumber()
{
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    // Without a number there is no prompt and no file, and the tips are left alone.
    rig.save(nullptr, skLDXTransfer, {true, QString()});
    QCOMPARE(rig.platform.dialogs.boxes.size(), 0);
    QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));
    QCOMPARE(rig.exchangeFiles(), QStringList());
}

void TestActionCaptures::transferKeepsItsNumberThroughThePrompt()
{
    // A page completing while the LIBID prompt waits clears the recognition's number; the record
    // still carries the number the transfer started with.
    CaptureRig rig;
    core::RecognitionView recognition{false, QStringLiteral("52345680")};
    rig.platform.dialogs.queueInput(QStringLiteral("OTHRLB"));
    rig.platform.dialogs.whileOpen = [&](const ScriptedDialogs::Box&) {
        recognition.transferReqNum.clear();
    };
    rig.save(nullptr, skLDXTransfer, recognition);
    // The record carries 52345680 although the hook cleared it, so the number is taken before the
    // prompt opens.
    QCOMPARE(rig.borrowFile(QStringLiteral("LDXTrfer.txt")),
             QByteArray("\r\n52345680 Sent To:OTHRLB"));
}

void TestActionCaptures::transferFailureReported()
{
    CaptureRig rig;
    // Removing the borrow folder makes the write fail.
    QVERIFY(QDir(rig.mod.gBorrowFolder).removeRecursively());
    rig.platform.dialogs.queueInput(QStringLiteral("OTHRLB"));
    rig.save(nullptr, skLDXTransfer, {false, QStringLiteral("123")});
    const QString path = rig.borrowPath(QStringLiteral("LDXTrfer.txt"));
    QVERIFY(!QFile::exists(path));
    // Red marks the failure; the file was never created.
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
    // Only the prefix is compared, since the system's reason follows it.
    QVERIFY2(rig.ui.tips.startsWith(saveFailureText(path, QString())), qPrintable(rig.ui.tips));

    // A typed LIBID the code page cannot hold: no record, not even its line end.
    CaptureRig typed;
    typed.platform.dialogs.queueInput(QString::fromUtf8("\u4e2d"));
    typed.save(nullptr, skLDXTransfer, {false, QStringLiteral("123")});
    QCOMPARE(typed.borrowFile(QStringLiteral("LDXTrfer.txt")), QByteArray());
    QCOMPARE(typed.ui.color, QColor(255, 0, 0));
}

// Runs the slots under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestActionCaptures)
#include "test_action_captures.moc"
