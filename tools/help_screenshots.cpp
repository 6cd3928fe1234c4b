// Makes the help guide's pictures: the whole program on the DOCLINE stand-in, on a virtual
// desktop (Xvfb with openbox), photographed as a user sees it. Run by scripts/help-screenshots.sh
// whenever the windows change.  Usage: zid-help-screenshots OUTPUT_FOLDER
#include "portal/frmPortal.h"
#include "startup/frmPortalSetup.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"
#include "support/XDesktop.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

// Lets the engine and the window manager draw.
void settle(int ms = 1500)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool fail(const QString& what)
{
    std::fprintf(stderr, "zid-help-screenshots: %s\n", qPrintable(what));
    return false;
}

bool shoot(const enginetest::XDesktop& desktop, const QString& folder, const QString& name)
{
    settle();
    const QString path = folder + u'/' + name;
    if (!desktop.screenshot(path))
        return fail(QStringLiteral("cannot save ") + path);
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool run(const enginetest::XDesktop& desktop, const QString& folder)
{
    ProgramRig p;
    if (!p.startOnHome())
        return fail(p.error());
    portal::frmPortal* w = p.portal();
    w->activateWindow();
    if (!enginetest::waitUntil([&] { return w->tipsText().startsWith(QLatin1String("Use DOCLINE")); },
                               30000))
        return fail(QStringLiteral("no home page guidance: ") + w->tipsText());
    if (!shoot(desktop, folder, QStringLiteral("main-window.png")))
        return false;

    // A request form: the fill buttons and the patron list show themselves.
    if (!p.load(QStringLiteral("/docline/requests/borrow/uniquekey/frame.cfm?UI=9901")))
        return fail(p.error());
    if (!shoot(desktop, folder, QStringLiteral("request-form.png")))
        return false;

    // A full request display, saved as it loads.
    if (!p.load(QStringLiteral("/docline/requests/status/statusFrame.cfm?DOCID=32345678")))
        return fail(p.error());
    if (!shoot(desktop, folder, QStringLiteral("saved.png")))
        return false;

    // The same page with its exchange folder gone: the red report of a save that failed.
    const QString borrow = p.mod().gBorrowFolder;
    QDir().rename(borrow, borrow.chopped(1) + QStringLiteral(".away"));
    const bool loaded = p.load(QStringLiteral("/docline/requests/status/statusFrame.cfm?DOCID=32345678"));
    QDir().rename(borrow.chopped(1) + QStringLiteral(".away"), borrow);
    if (!loaded)
        return fail(p.error());
    if (!shoot(desktop, folder, QStringLiteral("not-saved.png")))
        return false;

    // The setup screen over the main window.
    w->cmdSetup->setVisible(true);
    w->cmdSetup->click();
    if (!enginetest::waitUntil([&] { return p.windows->setup() && p.windows->setup()->isVisible(); }))
        return fail(QStringLiteral("the setup screen did not open"));
    p.windows->setup()->activateWindow();
    return shoot(desktop, folder, QStringLiteral("setup-screen.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    enginetest::XDesktop desktop(QSize(1024, 700));
    if (!desktop.running()) {
        std::fprintf(stderr, "zid-help-screenshots: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    enginetest::EngineEnvironment environment;
    QApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    const bool ok = run(desktop, folder);
    return ok ? 0 : 1;
}
