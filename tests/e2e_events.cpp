// The whole program on the DOCLINE stand-in with the real browser engine: pages that load while a
// modal box waits (the routed-to LIBID prompt, the log-on's password prompt), and pages whose
// address alone looks like DOCLINE's: a load event of the page's own, another site's page.
#include "browser/Browser.h"
#include "browser/Dom.h"
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "core/modZIDadoza.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"

#include <QFile>
#include <QListWidget>

using enginetest::waitUntil;
using Box = ScriptedDialogs::Box;

namespace {

const QString kLibidPrompt = QStringLiteral("Enter the Routed-To LIBID: ");
const QString kReceiptRecordStart = QStringLiteral("\r\n*42345678* LEND Journal Article Receipt");

QString readLatin1(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

}  // namespace

class TestEvents : public QObject {
    Q_OBJECT
private slots:
    void pageCompletingDuringTheLibidPromptIsCapturedToo();
    void logOnPageThatMovesOnDuringThePasswordPromptGetsNoPassword();
    void pageRaisingItsOwnLoadEventCapturesNothing();
    void anotherSitesPageAtDoclineAddressCapturesNothing_data();
    void anotherSitesPageAtDoclineAddressCapturesNothing();
};

void TestEvents::pageCompletingDuringTheLibidPromptIsCapturedToo()
{
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    QVERIFY2(p.load(QStringLiteral("/docline/ld/transfer/routing_info.cfm?reqnum=52345680&x=1")),
             qPrintable(p.error()));
    QCOMPARE(p.portal()->recognition().state().m_sTransferReqNum, QStringLiteral("52345680"));

    // While the transfer's prompt waits, the user goes on to a request receipt: it loads, the
    // waiting kind is captured again on it (a second prompt), then the receipt's own capture.
    const QString receipt = p.url(QStringLiteral("/docline/requests/receipt/receiptFrame.cfm?Program=Doc"));
    const QString receiptFile = p.loanFile(QStringLiteral("SVPLData.txt"));
    ScriptedDialogs& dialogs = p.rig.dialogs;
    dialogs.holdTimeoutMs = 20000;
    dialogs.queueInput(QStringLiteral("innrlb"));  // the inner prompt closes first
    dialogs.queueInput(QStringLiteral("outrlbX"));
    dialogs.whileOpen = [&](const Box& box) {
        if (box.number == 1)
            p.windows->browser()->navigate(receipt);
    };
    dialogs.closeWhen = [&](const Box& box) {
        return box.number == 2 || QFile::exists(receiptFile);
    };
    QVERIFY2(p.load(QStringLiteral("/docline/ld/transfer/create_docline_request.cfm")),
             qPrintable(p.error()));
    QVERIFY(waitUntil([&] { return dialogs.boxes.size() == 2 && p.exchangeFiles().size() == 2; }));

    QCOMPARE(dialogs.timedOut, 0);
    QCOMPARE(dialogs.boxes.size(), 2);
    for (const Box& box : dialogs.boxes)
        QCOMPARE(box.text, kLibidPrompt);
    QCOMPARE(p.exchangeFiles(), QStringList({QStringLiteral("DIVizera/LDXTrfer.txt"),
                                             QStringLiteral("ZUVudo/SVPLData.txt")}));
    // The nested capture wrote first; the waiting one finished after its box closed.
    QCOMPARE(readLatin1(p.borrowFile(QStringLiteral("LDXTrfer.txt"))),
             QStringLiteral("\r\n52345680 Sent To:INNRLB\r\n52345680 Sent To:OUTRLB"));
    QVERIFY2(readLatin1(receiptFile).startsWith(kReceiptRecordStart),
             qPrintable(readLatin1(receiptFile)));
    const portal::RecognitionState& state = p.portal()->recognition().state();
    QCOMPARE(state.m_SaveKind, qint16(0));
    QVERIFY(state.m_sTransferReqNum.isEmpty());  // cleared by the receipt's rule
    // The waiting run ended its own rule last.
    QCOMPARE(p.portal()->currentUrlText(),
             p.url(QStringLiteral("/docline/ld/transfer/create_docline_request.cfm")));
}

void TestEvents::logOnPageThatMovesOnDuringThePasswordPromptGetsNoPassword()
{
    ProgramRig p;
    QVERIFY2(p.prepare(), qPrintable(p.error()));
    p.writeCompleteSettings();
    p.rig.settings.write(core::kHostApp, core::kSectionNLM, QStringLiteral("Password"),
                         QString());
    // The log-on page moves itself on while the prompt waits for the password.
    const QString links = p.url(QStringLiteral("/docline/home/links.cfm"));
    ScriptedDialogs& dialogs = p.rig.dialogs;
    dialogs.holdTimeoutMs = 20000;
    dialogs.queueInput(QStringLiteral("typed!"));
    dialogs.whileOpen = [&](const Box&) {
        auto* engine = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
        engine->page()->runJavaScript(QStringLiteral("location.href = '/docline/home/links.cfm'"));
    };
    dialogs.closeWhen = [&](const Box&) { return p.portal()->currentUrlText() == links; };
    QVERIFY(!p.start().has_value());
    QVERIFY(waitUntil([&] { return !dialogs.boxes.isEmpty(); }, 30000));
    QVERIFY(waitUntil([&] { return p.portal()->currentUrlText() == links; }, 30000));

    QCOMPARE(dialogs.timedOut, 0);
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QStringLiteral("DOCLINE Password (No Automatic Entry)"));
    QVERIFY(p.standinLogins().isEmpty());
    // The log-on counts as done all the same: the log-on page is filled at most once.
    QVERIFY(p.portal()->recognition().state().m_bLoginDone);
    QCOMPARE(p.windows->browser()->document()->url(), links);
}

void TestEvents::pageRaisingItsOwnLoadEventCapturesNothing()
{
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    enginetest::DocumentEvents events(*p.windows->browser());
    // While still loading, the page moves its address to a request receipt's and raises a load
    // event of its own; its real completion is reported at the address it was loaded from.
    QVERIFY2(p.load(QStringLiteral("/docline/home/moving.cfm")), qPrintable(p.error()));

    for (const auto& e : events.events)
        QVERIFY2(!e.url.contains(QLatin1String("receipt.cfm")), qPrintable(events.describe()));
    QCOMPARE(events.events.last().url, p.url(QStringLiteral("/docline/home/moving.cfm")));
    QVERIFY(events.events.last().topLevel);
    QCOMPARE(p.exchangeFiles(), QStringList());
    QCOMPARE(p.portal()->currentUrlText(), p.url(QStringLiteral("/docline/home/moving.cfm")));
    // The page did move its address: the engine shows the moved one.
    auto* engine = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    QVERIFY(enginetest::evaluate(engine->page(), QStringLiteral("location.href"))
                .toString()
                .endsWith(QLatin1String("/docline/requests/receipt/receipt.cfm?Program=Doc")));
}

void TestEvents::anotherSitesPageAtDoclineAddressCapturesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tips");  // "{site}": the second origin
    QTest::newRow("request receipt")
        << "/docline/requests/receipt/receiptFrame.cfm?Program=Doc"
        << "Nothing Saved: This Page Comes From {site}, Not From DOCLINE.";
    QTest::newRow("brief receipt with routed patrons")
        << "/docline/requests/borrow/createJournalTransaction.cfm" << QString();
}

void TestEvents::anotherSitesPageAtDoclineAddressCapturesNothing()
{
    QFETCH(QString, path);
    QFETCH(QString, tips);
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    const QByteArray patronsBefore =
        PlatformRig::readBytes(p.rig.appFolder() + QStringLiteral("/SVPPats.txt"));
    const int listBefore = p.portal()->List1->count();

    // The same page served by another site (the stand-in's second origin).
    const QString address = p.standin.otherUrl(path).toString();
    enginetest::DocumentEvents events(*p.windows->browser());
    p.windows->browser()->navigate(address);
    QVERIFY2(events.waitForTopLevel(30000), qPrintable(events.describe()));
    QCOMPARE(events.events.last().url, address);
    QCOMPARE(p.portal()->currentUrlText(), address);

    QCOMPARE(p.exchangeFiles(), QStringList());
    QCOMPARE(PlatformRig::readBytes(p.rig.appFolder() + QStringLiteral("/SVPPats.txt")),
             patronsBefore);
    QCOMPARE(p.portal()->List1->count(), listBefore);
    QVERIFY(p.rig.dialogs.boxes.isEmpty());
    if (!tips.isEmpty())
        QCOMPARE(p.portal()->tipsText(),
                 QString(tips).replace(QLatin1String("{site}"),
                                       QStringLiteral("http://127.0.0.2:")
                                           + QString::number(p.standin.otherOrigin().port())));
}

ZID_ENGINE_TEST_MAIN(TestEvents)
#include "e2e_events.moc"
