/*
 * Starts Xvfb on an unused display number and openbox on that display, waits until each is ready,
 * and only then points this process's DISPLAY and QT_QPA_PLATFORM at it. Any failed step records
 * m_error and returns, leaving the environment untouched. run executes xprop with DISPLAY set,
 * both to detect the window manager and to read window states; the destructor stops the window
 * manager before the server it runs on.
 */
#include "support/XDesktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

namespace enginetest {

namespace {

// Returns standard output, or an empty string after a 10 s timeout, a crash or a nonzero exit;
// callers cannot tell a failure from empty output.
QString run(const QString& program, const QStringList& args, const QString& display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Terminates and waits five seconds, then kills and waits five more; a null or already finished
// process is left alone.
void stop(std::unique_ptr<QProcess>& process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
    }
}

}  // namespace

XDesktop::XDesktop(QSize screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
        m_error = QStringLiteral("Xvfb, openbox or xprop is not installed (scripts/deps.sh)");
        return;
    }
    // Set once the tools exist, so installed() stays true when a later step fails.
    m_installed = true;

    // A display number that no other server holds; the server's own lock settles a race.
    for (int number = 140; number < 240 && m_display.isEmpty(); ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
            || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        auto server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->setStandardOutputFile(QProcess::nullDevice());
        server->start(xvfb, {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                             QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QDeadlineTimer deadline(10000);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        // Polls every 50 ms until the socket appears, the server exits (for instance after losing
        // the lock to another server) or 10 s pass; waitForFinished acts as a sleep that ends
        // early on exit.
        while (!deadline.hasExpired() && server->state() != QProcess::NotRunning
               && !QFile::exists(socket))
            server->waitForFinished(50);
        if (server->state() == QProcess::Running && QFile::exists(socket)) {
            m_display = QStringLiteral(":%1").arg(number);
            m_server = std::move(server);
        } else {
            stop(server);
        }
    }
    if (m_display.isEmpty()) {
        m_error = QStringLiteral("no virtual display could be started");
        return;
    }

    m_windowManager = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->start(openbox, {QStringLiteral("--sm-disable")});
    // The window manager is ready once it has announced itself on the root window.
    const QDeadlineTimer deadline(10000);
    // xprop prints a window id only once openbox has set this property on the root window.
    while (!deadline.hasExpired()
           && !run(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                             QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                   m_display)
                   .contains(QLatin1String("window id")))
        QThread::msleep(50);
    if (deadline.hasExpired()) {
        m_error = QStringLiteral("the window manager did not start");
        return;
    }
    // Set only after every step has succeeded; the application object reads the platform when it
    // is made, which is why the desktop must exist first.
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

XDesktop::~XDesktop()
{
    stop(m_windowManager);
    stop(m_server);
}

QStringList XDesktop::windowState(unsigned long window) const
{
    const QString out =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")},
            m_display);
    // Output such as "_NET_WM_STATE(ATOM) = _NET_WM_STATE_MAXIMIZED_VERT,
    // _NET_WM_STATE_MAXIMIZED_HORZ" gives those two atoms; output without '=' (no state, or xprop
    // failed) gives an empty list.
    const qsizetype eq = out.indexOf(u'=');
    if (eq < 0)
        return {};
    QStringList atoms;
    for (const QString& atom : out.mid(eq + 1).split(u',', Qt::SkipEmptyParts))
        atoms.append(atom.trimmed());
    return atoms;
}

bool XDesktop::screenshot(const QString& pngPath) const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window id 0 grabs the root window, so the picture covers the whole screen; no primary screen
    // or a failed save gives false.
    return screen && screen->grabWindow(0).save(pngPath, "PNG");
}

}  // namespace enginetest
