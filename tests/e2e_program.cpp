// The whole program on the DOCLINE stand-in with the real browser engine: start-up, the
// automatic log-on, the home page's guidance, and the end of the program.
#include "browser/Browser.h"
#include "platform/SaveRecord.h"
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "portal/frmWB.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include "support/EngineTest.h"
#include "support/ProgramRig.h"

using enginetest::waitUntil;

namespace {
QList<QPointer<QWidget>> visibleWindows()
{
    QList<QPointer<QWidget>> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            shown.append(window);
    return shown;
}

const QString kHomeText = QStringLiteral(
    "Use DOCLINE Menu Items To Navigate Through System.  And To Log Out.  Check Here For Notes "
    "And File Save Activity.");
}

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void logsOnByItselfOnce();
    void framedLogOnPageOfAnotherSiteGetsNothing();
    void closingTheMainWindowEndsTheProgram();
    void recordOfSavesNeverHoldsThePassword();
};

void TestProgram::logsOnByItselfOnce()
{
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    portal::frmPortal* w = p.portal();
    QVERIFY2(waitUntil([&] { return w->tipsText() == kHomeText; }, 30000),
             qPrintable(w->tipsText()));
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
    p.rig.settings.write(core::kHostApp, core::kSectionNLM, QStringLiteral("DOCLINE_HTTP"),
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

void TestProgram::closingTheMainWindowEndsTheProgram()
{
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    portal::frmPortal* w = p.portal();
    QVERIFY(waitUntil([&] { return w->tipsText() == kHomeText; }, 30000));

    // The setup screen and two pop-up windows open beside the main window.
    w->cmdSetup->click();
    QVERIFY(p.windows->setup() && p.windows->setup()->isVisible());
    const QString links = p.url(QStringLiteral("/docline/home/links.cfm"));
    p.windows->browser()->navigate(links);
    QVERIFY(waitUntil([&] { return w->currentUrlText() == links; }, 30000));
    auto* engine = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    enginetest::evaluate(engine->page(), QStringLiteral("document.getElementById('openTwo').click()"));
    QList<QPointer<portal::frmWB>> popups;
    QVERIFY(waitUntil([&] {
        popups.clear();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<portal::frmWB*>(window); popup && popup->isVisible())
                popups.append(popup);
        return popups.size() == 2;
    }, 30000));

    // Exit while the program runs its event loop: every window closes and the loop ends.
    QTimer::singleShot(0, w, [w] { w->SSCommandExit->click(); });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(visibleWindows(), QList<QPointer<QWidget>>{});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& popup : popups)
        QVERIFY(popup.isNull());
}

void TestProgram::recordOfSavesNeverHoldsThePassword()
{
    QTemporaryDir state;
    const QString record = state.filePath(QStringLiteral("ZIDadoza/saves.log"));
    platform::SaveRecord::setFile(record);
    ProgramRig p;
    const QString password = QStringLiteral("Hushed-7q#Word");
    QVERIFY2(p.startOnHome([&] {
        p.rig.settings.write(core::kHostApp, core::kSectionNLM, QStringLiteral("Password"),
                             password);
    }),
             qPrintable(p.error()));
    QCOMPARE(p.standinLogins(), QStringList{QStringLiteral("DEMO1\t") + password});
    // A saved full display, then the log-on page again, whose fields the steps pass over.
    QVERIFY2(p.load(QStringLiteral("/docline/requests/status/statusFrame.cfm?DOCID=32345678")),
             qPrintable(p.error()));
    QVERIFY2(p.load(QStringLiteral("/docline/index.cfm")), qPrintable(p.error()));
    platform::SaveRecord::setFile(QString());

    const QByteArray lines = PlatformRig::readBytes(record);
    QVERIFY2(lines.contains(QByteArray("  saved        request 32345678  ")
                            + p.borrowFile(QStringLiteral("SVPBData.txt")).toUtf8() + '\n'),
             lines.constData());
    QVERIFY(!lines.contains(password.toUtf8()));
    QVERIFY(!lines.contains(QByteArray("Hushed")));
}

ZID_ENGINE_TEST_MAIN(TestProgram)
#include "e2e_program.moc"
