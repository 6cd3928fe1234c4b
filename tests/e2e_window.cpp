// The main window as a user meets it: the program shown on a virtual desktop with a real window
// manager and the real browser engine, looked at once the engine has settled.
#include "platform/qt/QtDialogs.h"
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "portal/frmWB.h"
#include "startup/frmPortalSetup.h"

#include <QElapsedTimer>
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

// What the screen shows of a widget's area.
QImage onScreen(const QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

// Pixels near black (text, rules) and near white (a page) in an image, and the longest run of
// near-black pixels in a row (a rule across a page, not letters).
struct Ink {
    int dark = 0;
    int light = 0;
    int longestRule = 0;
};
Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool dark = c.red() < 40 && c.green() < 40 && c.blue() < 40;
            if (dark)
                ++ink.dark;
            else if (c.red() > 240 && c.green() > 240 && c.blue() > 240)
                ++ink.light;
            run = dark ? run + 1 : 0;
            ink.longestRule = qMax(ink.longestRule, run);
        }
    }
    return ink;
}

// The pop-up window that is open, once there is one.
portal::frmWB* openPopup()
{
    portal::frmWB* found = nullptr;
    waitUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<portal::frmWB*>(window); popup && popup->isVisible())
                found = popup;
        return found != nullptr;
    }, 30000);
    return found;
}

const QString kArticle = QStringLiteral(ZID_STANDIN_PAGES "/article.pdf");

}  // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowIsMaximisedOnceTheEngineHasSettled_data();
    void mainWindowIsMaximisedOnceTheEngineHasSettled();
    void popupLeavesTheMainPagePainted();
    void pdfShowsInTheEngineViewer_data();
    void pdfShowsInTheEngineViewer();
    void boxTitlesFit_data();
    void boxTitlesFit();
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

void TestWindow::popupLeavesTheMainPagePainted()
{
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    portal::frmPortal* w = p.portal();
    const QString links = p.url(QStringLiteral("/docline/home/links.cfm"));
    QVERIFY(p.load(QStringLiteral("/docline/home/links.cfm")));
    QVERIFY(waitUntil([&] { return w->currentUrlText() == links; }, 30000));
    // The page is drawn over all of its area, so that a blank part shows.
    auto* engine = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    enginetest::evaluate(engine->page(), QStringLiteral(
        "document.documentElement.style.minHeight = '100%';"
        "document.body.style.minHeight = '100vh';"
        "document.body.style.background = "
        "'repeating-linear-gradient(45deg, #000 0 12px, #fc0 12px 24px)'"));
    settle(2000);
    const QImage before = onScreen(w->WebBrowser1);
    QVERIFY(inkOf(before).dark > before.width() * before.height() / 4);

    enginetest::evaluate(engine->page(),
                         QStringLiteral("document.getElementById('openLink').click()"));
    portal::frmWB* popup = openPopup();
    QVERIFY(popup);
    const QString search = p.url(QStringLiteral("/docline/popup/search.cfm?n=1"));
    QVERIFY2(waitUntil([&] { return w->currentUrlText() == search; }, 30000),
             qPrintable(w->currentUrlText()));
    // The pop-up takes the focus, as a user's click gives it.
    popup->activateWindow();
    QVERIFY(waitUntil([&] { return popup->isActiveWindow(); }, 10000));
    settle(3000);

    // The part of the main page that the pop-up leaves uncovered shows what it showed before.
    const QImage after = onScreen(w->WebBrowser1);
    desktop->screenshot(QDir::temp().filePath(QStringLiteral("zid-window-popup.png")));
    const QRect covered(w->WebBrowser1->mapFromGlobal(popup->frameGeometry().topLeft()),
                        popup->frameGeometry().size());
    int compared = 0;
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (covered.contains(x, y))
                continue;
            ++compared;
            if (before.pixel(x, y) != after.pixel(x, y))
                ++changed;
        }
    QVERIFY(compared > 10000);
    QVERIFY2(changed == 0, qPrintable(QStringLiteral("%1 of %2 pixels changed; screen: %3")
                                          .arg(changed).arg(compared)
                                          .arg(QDir::temp().filePath(
                                              QStringLiteral("zid-window-popup.png")))));
}

void TestWindow::pdfShowsInTheEngineViewer_data()
{
    QTest::addColumn<bool>("inPopup");
    QTest::newRow("main window") << false;
    QTest::newRow("pop-up window") << true;
}

void TestWindow::pdfShowsInTheEngineViewer()
{
    QFETCH(bool, inPopup);
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    portal::frmPortal* w = p.portal();
    platform::Browser* browser = p.windows->browser();
    QWidget* view = w->WebBrowser1;
    if (inPopup) {
        QVERIFY(p.load(QStringLiteral("/docline/home/links.cfm")));
        auto* engine = static_cast<platform::WebEngineBrowser*>(browser);
        enginetest::evaluate(engine->page(),
                             QStringLiteral("document.getElementById('openLink').click()"));
        portal::frmWB* popup = openPopup();
        QVERIFY(popup);
        browser = &popup->browser();
        view = popup->browserWidget();
    }
    browser->navigate(QUrl::fromLocalFile(kArticle).toString());
    // The viewer draws the page (white) with its text and its black rule, 480 of the page's
    // 612 points wide: at the viewer's smallest fit still over 150 pixels.
    Ink ink;
    const bool shown = waitUntil([&] {
        ink = inkOf(onScreen(view));
        return ink.dark > 2000 && ink.light > 20000 && ink.longestRule > 150;
    }, 30000, 500);
    const QString shot = QDir::temp().filePath(
        QStringLiteral("zid-window-pdf-%1.png").arg(inPopup ? "popup" : "main"));
    desktop->screenshot(shot);
    QVERIFY2(shown, qPrintable(QStringLiteral("dark %1, light %2, rule %3; screen: %4")
                                   .arg(ink.dark).arg(ink.light).arg(ink.longestRule)
                                   .arg(shot)));
}

void TestWindow::boxTitlesFit_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("routed-to library") << true << "Loansome Doc Transfer Library"
                                       << "Enter the Routed-To LIBID: ";
    QTest::newRow("password") << true << "DOCLINE Password (No Automatic Entry)"
                              << "Enter DOCLINE Password: ";
    QTest::newRow("day count") << false << "Number of Days Must Be a Valid Number."
                               << "Must Be a Valid Number, or else leave blank.";
    QTest::newRow("message shorter than its title") << false
                                                    << "Number of Days Must Be a Valid Number."
                                                    << "Blank?";
}

void TestWindow::boxTitlesFit()
{
    QFETCH(bool, input);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Measured on the box as the window manager has framed it, then the box is closed.
    QRect frame;
    int titleBar = 0;
    const QString shot = QDir::temp().filePath(
        QStringLiteral("zid-window-box-%1.png").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    QTimer poll;
    QElapsedTimer framedFor;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || box->frameGeometry() == box->geometry()) {
            framedFor.invalidate();
            return;
        }
        if (!framedFor.isValid())
            framedFor.start();
        if (framedFor.elapsed() < 1000)  // the window manager's last move
            return;
        frame = box->frameGeometry();
        titleBar = box->geometry().top() - frame.top();
        desktop->screenshot(shot);
        poll.stop();
        box->close();
    });
    poll.start(50);
    platform::QtDialogs dialogs;
    if (input)
        dialogs.inputBox(text, title, QString(), -1, -1, false);
    else
        dialogs.messageBox(text, platform::Dialogs::Icon::Critical,
                           platform::Dialogs::Buttons::Ok, title);
    QVERIFY2(titleBar > 0, "the box was never framed");
    // The title in the window manager's font (openbox: sans, 8 points, bold), beside the bar's
    // icon and its three buttons, each no wider than the bar is high.
    QFont font(QStringLiteral("sans"));
    font.setPointSizeF(8);
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(title) + 4 * titleBar;
    QVERIFY2(frame.width() >= needed, qPrintable(QStringLiteral("box %1 wide, title needs %2; "
                                                               "screen: %3")
                                                     .arg(frame.width()).arg(needed).arg(shot)));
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
