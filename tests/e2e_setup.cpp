// The first run of the whole program with the real browser engine: no settings, the setup screen
// filled in by keys, "&Finished", and the main window logging on to the stand-in with them.
#define QTEST_QPA_MOUSE_HANDLING  // clicks arrive through the window, as a user's do
#include "portal/frmPortal.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using enginetest::waitUntil;

class TestSetup : public QObject {
    Q_OBJECT
private slots:
    void firstRunSetsUpAndLogsOn();
};

void TestSetup::firstRunSetsUpAndLogsOn()
{
    ProgramRig p;
    QVERIFY2(p.prepare(), qPrintable(p.error()));
    QVERIFY(!p.start().has_value());
    startup::frmPortalSetup* s = p.windows->setup();
    QVERIFY(s);
    QVERIFY(s->isVisible());
    QCOMPARE(s->tag(), QStringLiteral("First Time"));
    QVERIFY(!p.portal());
    QApplication::setActiveWindow(s);
    QVERIFY(waitUntil([&] { return s->isActiveWindow(); }));

    const QString password = QStringLiteral("Pw-7qz!");
    const QString address = p.url(QStringLiteral("/docline/index.cfm"));
    // Typed as the user does, field after field; Tab leaves each one and saves it.
    const QString typed[startup::kSetupFieldCount] = {
        QStringLiteral("DEMO1"), password,        QStringLiteral("demolb"),
        QStringLiteral("21"),    address,         QStringLiteral("othrlb"),
    };
    for (int i = 0; i < startup::kSetupFieldCount; ++i) {
        QLineEdit* box = s->txtSetup[i];
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);  // the address field comes filled
        QTest::keyClicks(box, typed[i]);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), s->chkPatronNumber);
    QTest::mouseClick(s->cmdFinished, Qt::LeftButton);

    QVERIFY(waitUntil([&] { return p.portal() && p.portal()->isVisible(); }));
    QVERIFY(!s->isVisible());
    const QString home = p.url(QStringLiteral("/docline/home/home.cfm"));
    QVERIFY2(waitUntil([&] { return p.portal()->currentUrlText() == home; }, 30000),
             qPrintable(p.portal()->currentUrlText()));
    QCOMPARE(p.standinLogins(), QStringList{QStringLiteral("DEMO1\t") + password});
    QVERIFY(p.rig.dialogs.boxes.isEmpty());

    const auto stored = [&](const char* key) {
        return p.rig.settings.read(core::kHostApp, core::kSectionNLM, QLatin1String(key));
    };
    QCOMPARE(stored("LIBID"), QStringLiteral("DEMOLB"));
    QCOMPARE(stored("DefaultRP"), QStringLiteral("OTHRLB"));
    QCOMPARE(stored("DOCLINE_HTTP"), address);
    QCOMPARE(p.mod().gNNADate,
             QDate::currentDate().addDays(21).toString(QStringLiteral("MMddyyyy")));
    // The password is kept only in its protected form, in every file of the configuration.
    QCOMPARE(p.rig.protector.unprotect(stored("Password")), password);
    const QDir config(p.rig.configFolder());
    const QStringList files = config.entryList(QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString& name : files)
        QVERIFY2(!PlatformRig::readBytes(config.filePath(name)).contains(password.toUtf8()),
                 qPrintable(name));
}

ZID_ENGINE_TEST_MAIN(TestSetup)
#include "e2e_setup.moc"
