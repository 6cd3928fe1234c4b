// The whole program on the DOCLINE stand-in with the real browser engine: start-up, the
// automatic log-on and the home page's guidance.
#include "platform/Browser.h"
#include "portal/frmPortal.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"

using enginetest::waitUntil;

namespace {
const QString kHomeText = QStringLiteral(
    "Use DOCLINE Menu Items To Navigate Through System.  And To Log Out.  Check Here For Notes "
    "And File Save Activity.");
}

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void logsOnByItselfOnce();
    void framedLogOnPageOfAnotherSiteGetsNothing();
};

void TestProgram::logsOnByItselfOnce()
{
    ProgramRig p;
    QVERIFY2(p.prepare(), qPrintable(p.error()));
    p.writeCompleteSettings();
    QVERIFY(!p.start().has_value());
    portal::frmPortal* w = p.portal();
    QVERIFY(w);

    QVERIFY2(waitUntil([&] { return w->tipsText() == kHomeText; }, 30000),
             qPrintable(w->tipsText()));
    QCOMPARE(w->currentUrlText(), p.url(QStringLiteral("/docline/home/home.cfm")));
    QCOMPARE(p.standinLogins(), QStringList{QStringLiteral("DEMO1\tdemo")});
    QVERIFY(p.rig.dialogs.boxes.isEmpty());  // the stored password needs no prompt

    // Back on the log-on page later in the run: it is not filled in again.
    const QString login = p.url(QStringLiteral("/docline/index.cfm"));
    p.windows->browser()->navigate(login);
    QVERIFY(waitUntil([&] { return w->currentUrlText() == login; }, 30000));
    QCOMPARE(p.standinLogins().size(), 1);
}

void TestProgram::framedLogOnPageOfAnotherSiteGetsNothing()
{
    ProgramRig p;
    QVERIFY2(p.prepare(), qPrintable(p.error()));
    p.writeCompleteSettings();
    // The start page is another site whose frame shows the real log-on address.
    const QString framing = p.standin.otherUrl(QStringLiteral("/elsewhere/framed_login.cfm")).toString();
    p.rig.settings.write(startup::kHostApp, startup::kSectionNLM, QStringLiteral("DOCLINE_HTTP"),
                         framing);
    QVERIFY(!p.start().has_value());
    portal::frmPortal* w = p.portal();
    QVERIFY(w);

    QVERIFY2(waitUntil([&] { return w->currentUrlText() == framing; }, 30000),
             qPrintable(w->currentUrlText()));
    QVERIFY(p.standinLogins().isEmpty());
    QVERIFY(p.rig.dialogs.boxes.isEmpty());
    QVERIFY(!w->recognition().state().m_bLoginDone);
}

ZID_ENGINE_TEST_MAIN(TestProgram)
#include "e2e_program.moc"
