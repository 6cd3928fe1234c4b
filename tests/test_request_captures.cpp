// Full request displays, request receipts and Loansome Doc receipts: the file chosen by request
// number, status-screen view and bill-to LIBID; the bytes written; the reports; refused access.
#include "capture/ExchangeFiles.h"
#include "html/FixtureSite.h"
#include "support/CaptureRig.h"

#include <QDir>
#include <QTest>

using namespace capture;
using pages::FrameSpec;

// Qt Test cases for saving request pages. Each slot builds or loads a frameset, runs one save
// through CaptureRig, and checks the exchange files, their bytes, the report text and colour, the
// Save Locator button and any dialog.
class TestRequestCaptures : public QObject {
    Q_OBJECT

private slots:
    void fileChoiceAndReport_data();
    void fileChoiceAndReport();
    void statusReceiptFixture_data();
    void statusReceiptFixture();
    void threeTablesInOrderAndAppended();
    void severalMainFrames();
    void subFramesEndTheWalk();
    void ldxReceiptWithoutSubFramesSavesNothing();
    void refusedFrame_data();
    void refusedFrame();
    void refusedFrameAfterMainFrame();
    void otherUnreadableFramePassedOver();
    void workingPageWithoutTables_data();
    void workingPageWithoutTables();
    void pageThatCouldNotBeRead_data();
    void pageThatCouldNotBeRead();
    void textOutsideCodePageCleaned();
    void failedWriteReportedInRed();
    void failedSaveStaysInViewAfterLaterSaves();

private:
    // Loads fixture pages by address from the pages folder and routes file given at build time.
    // Tests that need real page layouts use it; the others build their pages in code.
    html::FixtureSite m_site{QStringLiteral(ZID_STANDIN_PAGES),
                             QStringLiteral(ZID_SOURCE_DIR "/standin/routes.txt")};
};

namespace {

// A request page: the number between asterisks, a second row, and a bill-to row.
std::shared_ptr<dom::Document> requestPage(const QString& firstRow, const QString& billRow)
{
    // The first table opens with the caller's row, which usually carries the number between
    // asterisks. Rows that move the number to the second row pass it as billRow instead.
    QList<QStringList> first{{firstRow}};
    // An empty billRow leaves the first table with no bill-to row at all, which is how the "no
    // label" rows are built.
    if (!billRow.isEmpty())
        first.append({billRow});
    // This row has no bill-to label, so it never takes part in the file choice.
    first.append({QStringLiteral("Requested by: DEMOLB")});
    // A second table makes tablesRecord(*page) span more than one table.
    return pages::tablesPage({first, {{QStringLiteral("Title:"), QStringLiteral("Demo")}}});
}

// Second half of every success report: the label and the full path, each led by two spaces.
// fileChoiceAndReport expects head + saved(path) + tail.
QString saved(const QString& path)
{
    return QStringLiteral("  Saved to:  ") + path;
}

}  // namespace

void TestRequestCaptures::fileChoiceAndReport_data()
{
    // Kinds as the row names give them: 1 a full request display, 4 a request receipt, 6 an LDX
    // receipt.
    QTest::addColumn<int>("kind");
    // The first field of the save options. False marks a save made outside the status view, which
    // skips the bill-to search.
    QTest::addColumn<bool>("borrowView");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("billRow");
    QTest::addColumn<QString>("file");  // "DIVizera/…" or "ZUVudo/…"
    QTest::addColumn<QString>("reportHead");
    QTest::addColumn<QString>("reportTail");

    const QString number = "*12345678* BORROW";
    // MDUNIV is treated as the rig's own LIBID, as the own-LIBID rows show by choosing SVPBData;
    // OTHRLB is any other library.
    const QString own = "Bill to:    MDUNIV";
    const QString other = "Bill to:    OTHRLB";
    const QString fullOut = "Full Request Info for Outgoing Requests Beginning with Number: 12345678";
    const QString fullIn = "Full Request Info for Requests Beginning with Number: 12345678";
    // Only the full display saved outside the status view ends its report with this line, after
    // the path.
    const QString note = "\r\n[Click this box to restore a hidden Patron List.]";
    const QString rrIn = "Request Info for Incoming Requests Beginning with # 12345678";
    const QString rr = "Request Info for Requests Beginning with # 12345678";
    const QString svpb = "DIVizera/SVPBData.txt", svpl = "ZUVudo/SVPLData.txt";

    // Outside the status view a full display goes to SVPBData and reports an outgoing request,
    // even when OTHRLB is billed.
    QTest::newRow("full, not from status: no bill-to search")
        << 1 << false << number << other << svpb << fullOut << note;
    // From the status view, a full display billed to the own LIBID or with no label stays in
    // SVPBData. Another LIBID moves it to ZUVudo/SVPLData.
    QTest::newRow("full, own LIBID") << 1 << true << number << own << svpb << fullIn << "";
    QTest::newRow("full, other LIBID") << 1 << true << number << other << svpl << fullIn << "";
    QTest::newRow("full, no label") << 1 << true << number << "" << svpb << fullIn << "";
    // A receipt outside the status view goes to SVPLData and reports an incoming request, even
    // when billed to the own LIBID.
    QTest::newRow("receipt, not from status: no bill-to search")
        << 4 << false << number << own << svpl << rrIn << "";
    // From the status view a receipt goes to SVPBData only on an exact match of label and LIBID. A
    // missing label, either one in another case, or the three-letter MDU leaves it in SVPLData.
    QTest::newRow("receipt, own LIBID") << 4 << true << number << own << svpb << rr << "";
    QTest::newRow("receipt, other LIBID") << 4 << true << number << other << svpl << rr << "";
    QTest::newRow("receipt, no label") << 4 << true << number << "" << svpl << rr << "";
    QTest::newRow("receipt, LIBID in other case")
        << 4 << true << number << "Bill to:    mduniv" << svpl << rr << "";
    QTest::newRow("receipt, label in other case")
        << 4 << true << number << "Bill To:    MDUNIV" << svpl << rr << "";
    // The EFTS label counts when it stands alone. With both labels present, the plain "Bill to:"
    // one decides, so OTHRLB sends the receipt to SVPLData.
    QTest::newRow("receipt, EFTS label, own LIBID")
        << 4 << true << number << "Bill via EFTS only to:    MDUNIV" << svpb << rr << "";
    QTest::newRow("receipt, both labels: Bill to decides")
        << 4 << true << number << "Bill via EFTS only to:    MDUNIV Bill to:    OTHRLB" << svpl
        << rr << "";
    QTest::newRow("receipt, short LIBID") << 4 << true << number << "Bill to:    MDU" << svpl
                                          << rr << "";
    // The label within the first nine characters of the first table's text is not found.
    QTest::newRow("receipt, label under position 10")
        << 4 << true << "Bill to:    MDUNIV" << "*12345678* x" << svpl << rr << "";
    // With the label at the very start of the text, a full display falls back to SVPBData although
    // the label names OTHRLB. The number is still taken from the second row.
    QTest::newRow("full, label under position 10")
        << 1 << true << "Bill to:    OTHRLB" << "*12345678* x" << svpb << fullIn << "";
    // Nine characters before the label put it at the tenth position, the first the search reaches.
    // MDUNIV is matched and the receipt goes to SVPBData.
    QTest::newRow("receipt, label at position 10")
        << 4 << true << "123456789Bill to:    MDUNIV" << "*12345678* x" << svpb << rr << "";
    // A letter in the number sends the record to ZUVudo/PartialRecs.txt, even though the bill row
    // names the own LIBID. The report quotes the number as written.
    QTest::newRow("full, number not numeric")
        << 1 << true << "*1234A678* BORROW" << "*1234A678* " + own << "ZUVudo/PartialRecs.txt"
        << "Full Request Info for Requests Beginning with Number: 1234A678" << "";
    // A numeric LDX receipt goes to DIVizera/SVPLDX.txt. The non-numeric one below, saved outside
    // the status view, joins the partial records.
    QTest::newRow("Loansome Doc, numeric")
        << 6 << true << number << own << "DIVizera/SVPLDX.txt"
        << "LDX Request Data Beginning with # 12345678" << "";
    QTest::newRow("Loansome Doc, not numeric")
        << 6 << false << "*1234A678* BORROW" << "*1234A678*" << "ZUVudo/PartialRecs.txt"
        << "LDX Request Data Beginning with # 1234A678" << "";
}

void TestRequestCaptures::fileChoiceAndReport()
{
    QFETCH(int, kind);
    QFETCH(bool, borrowView);
    QFETCH(QString, firstRow);
    QFETCH(QString, billRow);
    QFETCH(QString, file);
    QFETCH(QString, reportHead);
    QFETCH(QString, reportTail);

    CaptureRig rig;
    const auto working = requestPage(firstRow, billRow);
    // A NAVBAR frame with an empty page comes first, and the request page sits in the main frame's
    // sub-frame.
    rig.save(pages::frameset({FrameSpec{QStringLiteral("NAVBAR"), pages::page().doc},
                              pages::mainWithSub(working)}),
             kind, {borrowView, QString()});

    // Exactly one file is written, so the bill-to search picks one file and not both.
    QCOMPARE(rig.exchangeFiles(), QStringList{file});
    const QString path = rig.mod.gHostRoot + file;
    // The file holds just the record built from the working page, with nothing from NAVBAR or the
    // main frame's own document.
    QCOMPARE(PlatformRig::readBytes(path), pages::tablesRecord(*working));
    QCOMPARE(rig.ui.tips, reportHead + saved(path) + reportTail);
    // Black marks a successful report.
    QCOMPARE(rig.ui.color, QColor(Qt::black));
}

void TestRequestCaptures::statusReceiptFixture_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("libid");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("report");
    // With the LIBID set to DEMOLB, the fixture receipt counts as billed to the own library and
    // goes to SVPBData. Set to OTHRLB, it goes to SVPLData.
    QTest::newRow("status receipt billed to the library")
        << "/docline/requests/status/status.cfm?Type=receipt&Program=Doc" << 4 << "DEMOLB"
        << "DIVizera/SVPBData.txt" << "Request Info for Requests Beginning with # 12345678";
    QTest::newRow("status receipt billed to another library")
        << "/docline/requests/status/status.cfm?Type=receipt&Program=Doc" << 4 << "OTHRLB"
        << "ZUVudo/SVPLData.txt" << "Request Info for Requests Beginning with # 12345678";
    // This fixture full display stays in SVPBData with the LIBID set to OTHRLB. Its report quotes
    // 12345679, the req_seq of its address.
    QTest::newRow("EFTS label on a full display")
        << "/docline/requests/status/status.cfm?Type=receipt&Program=Doc&req_seq=12345679" << 1
        << "OTHRLB" << "DIVizera/SVPBData.txt"
        << "Full Request Info for Requests Beginning with Number: 12345679";
}

void TestRequestCaptures::statusReceiptFixture()
{
    QFETCH(QString, url);
    QFETCH(int, kind);
    QFETCH(QString, libid);
    QFETCH(QString, file);
    QFETCH(QString, report);
    CaptureRig rig;
    // The LIBID the bill-to search compares against, in place of the rig's default.
    rig.mod.gLIBID = libid;
    const auto top = m_site.load(url);
    // True: saved from the status view, so the bill-to search runs.
    rig.save(top, kind, {true, QString()});
    QCOMPARE(rig.exchangeFiles(), QStringList{file});
    const QString path = rig.mod.gHostRoot + file;
    QCOMPARE(rig.ui.tips, report + saved(path));
    const QByteArray bytes = PlatformRig::readBytes(path);
    // The record starts with the line end written before the first table, whose text begins with
    // the number's asterisk.
    QVERIFY(bytes.startsWith("\r\n*"));
    QVERIFY(bytes.endsWith("\r\n"));
    // The title appears once, so the table holding it is written only once.
    QCOMPARE(bytes.count("Journal of Demonstration Medicine"), 1);
}

void TestRequestCaptures::threeTablesInOrderAndAppended()
{
    CaptureRig rig;
    pages::Page p = pages::page();
    p.table({{QStringLiteral("*12345678* BORROW")}});
    // Text outside any table is left out of the record.
    p.add(QStringLiteral("p"), nullptr, QStringLiteral("between the tables"));
    p.table({{QStringLiteral("Title:"), QStringLiteral("Demo")}});
    p.table({{QStringLiteral("Routing")}, {QStringLiteral("OTHRLB")}});
    const auto top = pages::frameset({pages::mainOwn(p.doc)});
    const auto tables = p.doc->all().tags(QStringLiteral("TABLE"));
    QCOMPARE(tables.length(), 3);
    // Each table's innerText is written between two line ends, so adjacent tables are parted by a
    // blank line.
    const QByteArray record = "\r\n" + tables.item(0)->innerText().toLatin1() + "\r\n" + "\r\n"
                              + tables.item(1)->innerText().toLatin1() + "\r\n" + "\r\n"
                              + tables.item(2)->innerText().toLatin1() + "\r\n";
    // The same layout spelled out: inside a table, cells are joined by a tab and rows by CRLF.
    QCOMPARE(record, QByteArray("\r\n*12345678* BORROW\r\n\r\nTitle:\tDemo\r\n\r\nRouting\r\nOTHRLB\r\n"));
    // No options given, so the defaults apply and the full display lands in SVPBData.
    rig.save(top, skFullRequest);
    QCOMPARE(rig.borrowFile(QStringLiteral("SVPBData.txt")), record);
    // A second save appends a second copy instead of replacing the file.
    rig.save(top, skFullRequest);
    QCOMPARE(rig.borrowFile(QStringLiteral("SVPBData.txt")), record + record);
}

void TestRequestCaptures::severalMainFrames()
{
    CaptureRig rig;
    const auto first = requestPage(QStringLiteral("*11111111* a"), QString());
    const auto second = requestPage(QStringLiteral("*22222222* b"), QString());
    // Frames are walked in order. Both main frames are saved, including the one named MainFrame,
    // and the NAVBAR frame between them is passed over.
    rig.save(pages::frameset({pages::mainOwn(first), FrameSpec{QStringLiteral("NAVBAR"),
                                                                pages::page().doc},
                              pages::mainOwn(second, QStringLiteral("MainFrame"))}),
             skRequestReceipt, {false, QString()});
    const QString path = rig.loanPath(QStringLiteral("SVPLData.txt"));
    // Both records go into one SVPLData file, in frame order.
    QCOMPARE(PlatformRig::readBytes(path),
             pages::tablesRecord(*first) + pages::tablesRecord(*second));
    // The report shows only the last number, because each saved frame rewrites it.
    QCOMPARE(rig.ui.tips, QStringLiteral("Request Info for Incoming Requests Beginning with # "
                                         "22222222")
                              + saved(path));
    // tipsWrites counts report writes: one per saved frame.
    QCOMPARE(rig.ui.tipsWrites, 2);
}

void TestRequestCaptures::subFramesEndTheWalk()
{
    CaptureRig rig;
    const auto first = requestPage(QStringLiteral("*11111111* a"), QString());
    const auto second = requestPage(QStringLiteral("*22222222* b"), QString());
    rig.save(pages::frameset({pages::mainWithSub(first), pages::mainOwn(second)}), skFullRequest);
    // Only the sub-frame's record is written. After a main frame with a sub-frame, the later main
    // frame is not visited.
    QCOMPARE(rig.borrowFile(QStringLiteral("SVPBData.txt")), pages::tablesRecord(*first));
    // A single report write confirms the second frame was never saved.
    QCOMPARE(rig.ui.tipsWrites, 1);
}

void TestRequestCaptures::ldxReceiptWithoutSubFramesSavesNothing()
{
    CaptureRig rig;
    // Preset text that a save with nothing to write must leave in place.
    rig.ui.tips = QStringLiteral("guidance");
    // An LDX receipt whose data lies in the main frame's own document, with no sub-frame.
    rig.save(pages::frameset({pages::mainOwn(requestPage(QStringLiteral("*52345678*"), {}))}),
             skLDXReceipt);
    // Nothing is written and the report is untouched: this LDX receipt's data is not read from the
    // main frame itself.
    QCOMPARE(rig.exchangeFiles(), QStringList());
    QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));

    // The stand-in's Loansome Doc receipt has its data in a sub-frame.
    rig.save(m_site.load(QStringLiteral("/docline/requests/receipt/receiptFrame.cfm?Program=LD")),
             skLDXReceipt);
    // The fixture receiptFrame page keeps its data in a sub-frame, and the same kind now writes
    // SVPLDX.
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/SVPLDX.txt")});
    QVERIFY(rig.ui.tips.startsWith(QLatin1String("LDX Request Data Beginning with # 52345678")));
}

void TestRequestCaptures::refusedFrame_data()
{
    // The second field of the save options; empty means no transfer number.
    QTest::addColumn<QString>("transfer");
    QTest::newRow("no transfer number") << "";
    QTest::newRow("transfer number") << "62345678";
}

void TestRequestCaptures::refusedFrame()
{
    QFETCH(QString, transfer);
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    // The button starts hidden and disabled so the checks can see whether the refusal shows it.
    rig.ui.visible[core::Tool::SaveLocator] = false;
    rig.ui.enabled[core::Tool::SaveLocator] = false;
    // The stand-in's Locator+ display: MAINFRAME from another origin, then a readable frame.
    rig.save(m_site.load(QStringLiteral("/docline/requests/status/status.cfm?Type=locator")),
             skFullRequest, {true, transfer});

    // In both cases no file is written, not even from the readable frame after the refused one.
    QCOMPARE(rig.exchangeFiles(), QStringList());
    auto& dialogs = rig.platform.dialogs;
    // Without a transfer number, the refusal beeps once, shows one critical OK box, offers Save
    // Locator and keeps the earlier report text.
    if (transfer.isEmpty()) {
        QCOMPARE(rig.ui.tips, QStringLiteral("guidance"));
        QVERIFY(rig.ui.toolVisible(core::Tool::SaveLocator));
        QVERIFY(rig.ui.toolEnabled(core::Tool::SaveLocator));
        QCOMPARE(dialogs.beeps, 1);
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Cannot Save Automatically"));
        QCOMPARE(dialogs.boxes[0].icon, platform::Dialogs::Icon::Critical);
        QCOMPARE(dialogs.boxes[0].buttons, platform::Dialogs::Buttons::Ok);
        QCOMPARE(dialogs.boxes[0].text,
                 QStringLiteral("Can't Save This Item Automatically.  \r\n"
                                "Access to the Document is Denied at the NLM Server.  \r\n"
                                "Click on the 'Save Locator' Button below to force a Save."));
    } else {
        // With a transfer number, the report names it instead. The button stays hidden, with no
        // beep and no box.
        QCOMPARE(rig.ui.tips, QStringLiteral("Transfer Library for 62345678 has been saved."));
        QVERIFY(!rig.ui.toolVisible(core::Tool::SaveLocator));
        QCOMPARE(dialogs.beeps, 0);
        QCOMPARE(dialogs.boxes.size(), 0);
    }
}

void TestRequestCaptures::refusedFrameAfterMainFrame()
{
    CaptureRig rig;
    const auto working = requestPage(QStringLiteral("*12345678*"), {});
    // Runs while the box is open, so it sees the state at the moment of refusal.
    rig.platform.dialogs.whileOpen = [&](const ScriptedDialogs::Box&) {
        // The save before the refused frame is complete and reported while the box waits.
        QCOMPARE(rig.borrowFile(QStringLiteral("SVPBData.txt")), pages::tablesRecord(*working));
        QVERIFY(rig.ui.tips.startsWith(QLatin1String("Full Request Info")));
    };
    // A readable main frame, a refused frame, then another main frame whose 99999999 record must
    // never reach the file.
    rig.save(pages::frameset({pages::mainOwn(working), pages::refused(),
                              pages::mainOwn(requestPage(QStringLiteral("*99999999*"), {}))}),
             skFullRequest);
    QCOMPARE(rig.platform.dialogs.boxes.size(), 1);
    // The file still holds only the first record: the walk stops at the refused frame.
    QCOMPARE(rig.borrowFile(QStringLiteral("SVPBData.txt")), pages::tablesRecord(*working));
}

void TestRequestCaptures::otherUnreadableFramePassedOver()
{
    CaptureRig rig;
    const auto working = requestPage(QStringLiteral("*12345678*"), {});
    // A frame unreadable with kObjectRequired is not treated as a refusal: no box appears, and the
    // next main frame is saved.
    rig.save(pages::frameset({pages::refused(dom::kObjectRequired), pages::mainOwn(working)}),
             skFullRequest);
    QCOMPARE(rig.platform.dialogs.boxes.size(), 0);
    QCOMPARE(rig.borrowFile(QStringLiteral("SVPBData.txt")), pages::tablesRecord(*working));

    CaptureRig receipt;
    // A request receipt passes a refused frame without a beep and still saves the main frame after
    // it into SVPLData.
    receipt.save(pages::frameset({pages::refused(), pages::mainOwn(working)}), skRequestReceipt);
    QCOMPARE(receipt.platform.dialogs.beeps, 0);
    QCOMPARE(receipt.loanFile(QStringLiteral("SVPLData.txt")), pages::tablesRecord(*working));
}

void TestRequestCaptures::workingPageWithoutTables_data()
{
    QTest::addColumn<QString>("url");  // "": an error page in the main frame's sub-frame
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("tips");  // "" keeps the text; "red…": a red line
    QTest::addColumn<bool>("offersSaveLocator");
    // The red line for a working page that could not be read.
    const QString unread = QStringLiteral("red Nothing Saved: No Request Data Could Be Read on "
                                          "This Page.");
    // A readable page without tables: the report of a save that names no number and no path.
    QTest::newRow("full display, error page")
        << "" << 1 << "Full Request Info for Requests Beginning with Number:   Saved to:  "
        << false;
    // A readable page without tables still gets a success-style report, with an empty number and
    // an empty path, and the colour stays blue.
    QTest::newRow("request receipt, error page")
        << "" << 4 << "Request Info for Requests Beginning with #   Saved to:  " << false;
    // A working page that cannot be read: nothing saved, in red; a full display offers the
    // button that saves its text.
    QTest::newRow("full display whose sub-frame is another site's")
        << "/docline/requests/status/statusFrame.cfm?DOCID=32345691" << 1
        << unread + "  Click on the 'Save Locator' Button below to force a Save." << true;
    // The receipt gets the same red line, without the force-save hint and without the button.
    QTest::newRow("request receipt whose sub-frame is another site's")
        << "/docline/requests/status/statusFrame.cfm?DOCID=32345691" << 4 << unread << false;
}

void TestRequestCaptures::workingPageWithoutTables()
{
    QFETCH(QString, url);
    QFETCH(int, kind);
    QFETCH(QString, tips);
    QFETCH(bool, offersSaveLocator);
    CaptureRig rig;
    // Hidden, disabled and blue beforehand, so the checks below see whether the save changed them.
    rig.ui.visible[core::Tool::SaveLocator] = false;
    rig.ui.enabled[core::Tool::SaveLocator] = false;
    rig.ui.color = QColor(0, 0, 255);
    std::shared_ptr<dom::Document> top;
    // An empty url builds a frameset whose main frame's sub-frame holds one paragraph and no
    // table.
    if (url.isEmpty()) {
        pages::Page p = pages::page();
        p.add(QStringLiteral("p"), nullptr, QStringLiteral("An error occurred."));
        top = pages::frameset({pages::mainWithSub(p.doc)});
    } else {
        top = m_site.load(url);
    }
    rig.save(top, kind, {true, QString()});
    // No row writes a file, even those whose report says "Saved to:".
    QCOMPARE(rig.exchangeFiles(), QStringList());
    // Rows expecting red prefix their text with "red ". Those four characters are stripped before
    // comparing.
    const bool red = tips.startsWith(QLatin1String("red "));
    QCOMPARE(rig.ui.color, red ? QColor(255, 0, 0) : QColor(0, 0, 255));
    QCOMPARE(rig.ui.tips, red ? tips.mid(4) : tips);
    QCOMPARE(rig.ui.toolVisible(core::Tool::SaveLocator), offersSaveLocator);
    QCOMPARE(rig.ui.toolEnabled(core::Tool::SaveLocator), offersSaveLocator);
    // None of these cases opens a dialog.
    QCOMPARE(rig.platform.dialogs.boxes.size(), 0);
}

void TestRequestCaptures::pageThatCouldNotBeRead_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("tips");
    // Only the full display adds the force-save hint. The other kinds get the bare line.
    QTest::newRow("full display")
        << 1 << "Nothing Saved: No Request Data Could Be Read on This Page.  Click on the "
                "'Save Locator' Button below to force a Save.";
    QTest::newRow("request receipt")
        << 4 << "Nothing Saved: No Request Data Could Be Read on This Page.";
    QTest::newRow("brief receipt")
        << 3 << "Nothing Saved: No Request Data Could Be Read on This Page.";
    QTest::newRow("cancel") << 8 << "Nothing Saved: No Request Data Could Be Read on This Page.";
}

void TestRequestCaptures::pageThatCouldNotBeRead()
{
    QFETCH(int, kind);
    QFETCH(QString, tips);
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("guidance");
    auto top = dom::Document::create(QStringLiteral("https://docline.nlm.nih.gov/docline/x.cfm"));
    // The top document itself is marked unread, so there is no frame to walk.
    top->markUnread();
    rig.save(top, kind, {true, QString()});
    // Nothing is written, and the red line replaces the preset guidance.
    QCOMPARE(rig.exchangeFiles(), QStringList());
    QCOMPARE(rig.ui.tips, tips);
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
}

void TestRequestCaptures::textOutsideCodePageCleaned()
{
    CaptureRig rig;
    const auto working = pages::tablesPage(
        {{{QStringLiteral("*12345678* BORROW")},
          {QString::fromUtf8("Title: \u0141\u00f3d\u017a #5-6."), QStringLiteral("x")},
          {QStringLiteral("Need by: 12/31/2026")}}});
    rig.save(pages::frameset({pages::mainOwn(working)}), skFullRequest);
    // Worked example for "Title: Łódź #5-6.". Ł and ź, which are outside Latin-1, are dropped, and
    // ó is kept as byte 0xF3. On that line '#', '-', '.' and the tab before "x" go too, giving
    // "Title: \xf3d 56x". The other lines keep their colons and slashes.
    QCOMPARE(rig.borrowFile(QStringLiteral("SVPBData.txt")),
             QByteArray("\r\n*12345678* BORROW\r\nTitle: \xf3" "d 56x\r\nNeed by: 12/31/2026\r\n"));
}

void TestRequestCaptures::failedWriteReportedInRed()
{
    CaptureRig rig;
    // A folder where the file should be: the open fails.
    QVERIFY(QDir().mkpath(rig.loanPath(QStringLiteral("SVPLData.txt"))));
    rig.save(pages::frameset({pages::mainOwn(requestPage(QStringLiteral("*1*"), {}))}),
             skRequestReceipt);
    const QString path = rig.loanPath(QStringLiteral("SVPLData.txt"));
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
    // The report starts with the failure text for that path and goes on with the system's reason,
    // which mentions a directory.
    QVERIFY2(rig.ui.tips.startsWith(saveFailureText(path, QString())), qPrintable(rig.ui.tips));
    QVERIFY(rig.ui.tips.contains(QLatin1String("directory")));
}

void TestRequestCaptures::failedSaveStaysInViewAfterLaterSaves()
{
    // The first main frame's record cannot be written; the second's can. The later report does
    // not hide the lost record.
    CaptureRig rig;
    // PartialRecs.txt is made a folder, so the record with a non-numeric number cannot be written.
    const QString partial = rig.loanPath(QStringLiteral("PartialRecs.txt"));
    QVERIFY(QDir().mkpath(partial));
    const auto lost = requestPage(QStringLiteral("*1234A678* a"), QString());
    const auto kept = requestPage(QStringLiteral("*22222222* b"), QString());
    // lost has a letter in its number and is routed to PartialRecs; kept goes to SVPLData.
    rig.save(pages::frameset({pages::mainOwn(lost), pages::mainOwn(kept)}), skRequestReceipt);
    const QString path = rig.loanPath(QStringLiteral("SVPLData.txt"));
    QCOMPARE(rig.loanFile(QStringLiteral("SVPLData.txt")), pages::tablesRecord(*kept));
    // Red stays after the later success.
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
    const QStringList lines = rig.ui.tips.split(QStringLiteral("\r\n"));
    // Two CRLF-joined lines: the failure first, then the later success.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(saveFailureText(partial, QString())), qPrintable(lines.at(0)));
    QCOMPARE(lines.at(1), QStringLiteral("Request Info for Incoming Requests Beginning with # "
                                         "22222222")
                              + saved(path));
}

// Runs the cases under QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestRequestCaptures)
#include "test_request_captures.moc"
