/*
 * Runs the start-up steps in a fixed order and stops at the first one that fails. The splash shows
 * first and is closed before any message box, early exit or window, through failStartup and
 * closeSplash. A platform::FileError from a step becomes a critical message naming the file and
 * the reason, followed by kExitStartupFailed; a host product that is not found ends with
 * kExitHostNotFound and no message from here. On success the Windows object receives either the
 * main window or the setup screen tagged for a first run, and run returns nullopt.
 */
#include "startup/Main.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "startup/frmSplash.h"

#include <QCoreApplication>
#include <QDir>

namespace startup {

Main::Main(const core::Platform& platform, const QString& appPath, Windows& windows)
    : m_mod(platform, appPath), m_windows(windows)
{
}

Main::~Main() = default;

std::optional<int> Main::run()
{
    m_splash = std::make_unique<frmSplash>();
    m_splash->show();
    m_splash->repaint();
    // Lets the splash paint before the slower steps; user input is held back, so nothing can be
    // clicked yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Later relative paths then resolve against the application path.
    if (QDir::currentPath() != m_mod.appPath())
        QDir::setCurrent(m_mod.appPath());

    // A settings file that is not text would read as empty: say which one, rather than that
    // Solvenna is missing, and leave it as it is.
    for (const char* app : {core::kHostApp, core::kOwnApp}) {
        // The host's settings and the program's own are both checked before any step reads them.
        if (const auto problem = m_mod.platform().settings.unreadable(QLatin1String(app)))
            return failStartup(QStringLiteral("A settings file cannot be read as text.  ZIDadoza "
                                              "has left it as it is."),
                               problem->path(), problem->reason());
    }

    if (!m_mod.LocateHostProduct()) {
        closeSplash();
        return kExitHostNotFound;
    }

    try {
        m_mod.PrepareFolders();
    } catch (const platform::FileError& e) {
        return failStartup(QStringLiteral("An exchange folder for Solvenna cannot be created."),
                           e.path(), e.reason());
    }

    try {
        // When the first load returns false, exactly one more attempt is made; its result is not
        // checked.
        if (!m_mod.LoadPageList())
            m_mod.LoadPageList();
    } catch (const platform::FileError& e) {
        return failStartup(QStringLiteral("The page-address list cannot be read or written."),
                           e.path(), e.reason());
    }

    m_mod.gIE5Plus = m_mod.CheckIEVersion();

    try {
        // The result chooses between the main window and the first-run setup screen below.
        m_mod.gSettingsComplete = m_mod.LoadSettings();
    } catch (const platform::FileError& e) {
        return failStartup(QStringLiteral("The settings cannot be written."), e.path(), e.reason());
    }

    if (m_mod.gSettingsComplete) {
        m_windows.loadPortal(m_mod);
        closeSplash();
        m_windows.showPortal();
    } else {
        m_windows.loadSetup(m_mod);
        closeSplash();
        // The tag is set after the setup screen is loaded and before it is shown, so the screen
        // can find the marker as it shows.
        m_windows.setSetupTag(QLatin1String(kFirstTimeTag));
        m_windows.showSetup();
    }
    return std::nullopt;
}

int Main::failStartup(const QString& what, const QString& path, const QString& reason)
{
    closeSplash();
    m_mod.platform().dialogs.messageBox(
        what + QStringLiteral("\r\n\r\n") + path + QStringLiteral("\r\n\r\n") + reason
            + QStringLiteral("\r\n\r\nZIDadoza will now end."),
        platform::Dialogs::Icon::Critical, platform::Dialogs::Buttons::Ok,
        QStringLiteral("ZIDadoza Cannot Start"));
    return kExitStartupFailed;
}

void Main::closeSplash()
{
    if (m_splash)
        m_splash->close();
    // reset destroys the splash, so a second call finds m_splash null and does nothing.
    m_splash.reset();
}

}  // namespace startup
