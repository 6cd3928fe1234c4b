// The main window as a user meets it: the program shown on a virtual desktop with a real window
// manager and the real browser engine, looked at once the engine has settled.
#include "portal/frmPortal.h"
#include "startup/frmPortalSetup.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include "support/EngineTest.h"
#include "support/ProgramRig.h"
#include "support/XDesktop.h"

using enginetest::waitUntil;

namespace {

enginetest::XDesktop* desktop = nullptr;

// Lets the event loop run for a while, so the engine can do what it does after the first show.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowIsMaximisedOnceTheEngineHasSettled_data();
    void mainWindowIsMaximisedOnceTheEngineHasSettled();
};

void TestWindow::initTestCase()
{
    if (!desktop->installed())
        QSKIP(qPrintable(desktop->error()));
    QVERIFY2(desktop->running(), qPrintable(desktop->error()));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

// The ways the main window is first shown.
enum class Path { SettingsComplete, SetupWithAddress, SetupClosedAtOnce, SetupFinishedEmpty };
Q_DECLARE_METATYPE(Path)

void TestWindow::mainWindowIsMaximisedOnceTheEngineHasSettled_data()
{
    QTest::addColumn<Path>("path");
    QTest::newRow("settings complete") << Path::SettingsComplete;
    QTest::newRow("after the first-run setup screen") << Path::SetupWithAddress;
    QTest::newRow("first-run setup screen closed at once") << Path::SetupClosedAtOnce;
    QTest::newRow("first-run setup finished with no user ID") << Path::SetupFinishedEmpty;
}

void TestWindow::mainWindowIsMaximisedOnceTheEngineHasSettled()
{
    QFETCH(Path, path);
    ProgramRig p;
    QVERIFY2(p.prepare(), qPrintable(p.error()));
    if (path == Path::SettingsComplete || path == Path::SetupWithAddress)
        p.writeCompleteSettings();
    if (path == Path::SetupWithAddress)  // the address is still to be entered
        p.rig.settings.remove(core::kHostApp, core::kSectionNLM,
                              QStringLiteral("DOCLINE_HTTP"));
    QVERIFY(!p.start().has_value());
    if (path != Path::SettingsComplete) {
        startup::frmPortalSetup* setup = p.windows->setup();
        QVERIFY(setup);
        QVERIFY(waitUntil([&] { return setup->isVisible() && setup->isActiveWindow(); }, 10000));
        QVERIFY(!p.portal());
        desktop->screenshot(QDir::temp().filePath(QStringLiteral("zid-window-setup.png")));
        if (path == Path::SetupWithAddress) {
            QLineEdit* address = setup->txtSetup[startup::fldDoclineHTTP];
            address->setFocus();
            address->selectAll();
            QTest::keyClicks(address, p.url(QStringLiteral("/docline/index.cfm")));
        }
        if (path == Path::SetupClosedAtOnce)
            setup->close();
        else
            setup->cmdFinished->click();
    }
    portal::frmPortal* w = p.portal();
    QVERIFY(w);
    QVERIFY(waitUntil([&] { return w->isVisible(); }, 10000));
    // The engine puts its surface in the window once its first page draws: wait for that page
    // (the log-on reaching the home page, or the program's own page without an address), and
    // some more.
    const QString first = path == Path::SetupClosedAtOnce || path == Path::SetupFinishedEmpty
                              ? QStringLiteral("qrc:/zid/portal/no-docline-address.html")
                              : p.url(QStringLiteral("/docline/home/home.cfm"));
    QVERIFY2(waitUntil([&] { return w->currentUrlText() == first; }, 30000),
             qPrintable(w->currentUrlText()));
    settle(3000);

    const QRect available = w->screen()->availableGeometry();
    const QStringList state = desktop->windowState(w->winId());
    const QString shot = QDir::temp().filePath(
        QStringLiteral("zid-window-%1.png").arg(int(path)));
    desktop->screenshot(shot);
    QVERIFY2(state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"))
                 && state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")),
             qPrintable(state.join(u' ') + QStringLiteral("; screen: ") + shot));
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    // The window's client area spans the screen's width and reaches its bottom, once the window
    // manager's last move has reached the window.
    const auto coversScreen = [&] {
        const QRect client = w->geometry();
        return client.left() == available.left() && client.width() == available.width()
               && client.bottom() == available.bottom() && client.top() < available.top() + 40;
    };
    QVERIFY2(waitUntil(coversScreen, 5000),
             qPrintable(QStringLiteral("client %1,%2 %3x%4 on %5x%6").arg(w->geometry().x())
                            .arg(w->geometry().y()).arg(w->geometry().width())
                            .arg(w->geometry().height()).arg(available.width())
                            .arg(available.height())));
}

int main(int argc, char** argv)
{
    enginetest::XDesktop session;  // before the application, which connects to it
    desktop = &session;
    if (session.running())
        qputenv("QT_QPA_PLATFORM", "xcb");
    enginetest::EngineEnvironment environment;
    QApplication app(argc, argv);
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "e2e_window.moc"
