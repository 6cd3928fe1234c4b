#include "platform/posix/EngineRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SodiumPasswordProtector.h"
#include "platform/qt/IniSettingsStore.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "startup/AppWindows.h"
#include "startup/DesktopSession.h"
#include "startup/Main.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (const QString missing =
            startup::MissingDesktopSession(QProcessEnvironment::systemEnvironment());
        !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return startup::kExitNoDesktop;
    }
    // The browser engine refuses to start as root with its sandbox on; elsewhere it stays on.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fprintf(stderr, "ZIDadoza: running as root, so the browser engine's sandbox is off.\n");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZIDadoza"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(ZID_VERSION_MAJOR)
                                                .arg(ZID_VERSION_MINOR)
                                                .arg(ZID_VERSION_PATCH));

    const QString configFolder = platform::IniSettingsStore::defaultConfigFolder();
    platform::PosixFileSystem fs;
    platform::IniSettingsStore settings(configFolder);
    platform::SodiumPasswordProtector protector(configFolder);
    platform::EngineRegistry registry(platform::EngineRegistry::embeddedEngineVersion());
    platform::QtDialogs dialogs;

    platform::QtClipboard clipboard;

    startup::AppWindows windows(dialogs, clipboard, fs);
    startup::Main start({fs, settings, protector, registry, dialogs},
                        QCoreApplication::applicationDirPath(), windows);
    if (const auto exitStatus = start.run())
        return *exitStatus;
    const int status = app.exec();
    windows.unloadAll();  // before Main's module, which the windows read
    return status;
}
