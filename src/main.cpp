/*
 * Program entry. It answers --version and --help, checks for a desktop session, turns off the
 * engine sandbox when running as root, creates the Qt application and the save record, then builds
 * the platform services and hands them, with the program folder, to startup::Main. The argument
 * and desktop checks come before QApplication so they work without a display. The services are
 * locals of main, so they outlive the event loop, and the windows are unloaded after exec.
 */
#include "browser/qt/EngineRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SodiumPasswordProtector.h"
#include "platform/qt/IniSettingsStore.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/SaveRecord.h"
#include "startup/AppWindows.h"
#include "startup/DesktopSession.h"
#include "startup/Main.h"
#include "core/modZIDadoza.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

// The version text comes from the build's ZID_VERSION_TEXT definition.
const char* const kVersion = ZID_VERSION_TEXT;

// --version and --help answer on the terminal and end the program before any window or display
// is needed; every other argument is left to Qt and the browser engine.
std::optional<int> answerCommandLine(int argc, char** argv)
{
    // The first recognised argument decides the answer, and unrecognised ones are skipped here.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("ZIDadoza %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Usage: ZIDadoza [--version | --help]\n"
                "\n"
                "ZIDadoza %s shows DOCLINE in a window of its own, logs the library on, fills\n"
                "request forms and saves the request data of DOCLINE's pages into the exchange\n"
                "files that Solvenna takes in. It needs a desktop session.\n"
                "\n"
                "  --version, -v   print the version and end\n"
                "  --help, -h      print this text and end\n"
                "\n"
                "Settings:         $XDG_CONFIG_HOME/Solvenna.ini and ZIDadoza.ini (~/.config)\n"
                "Record of saves:  %s\n"
                "Help guide:       %s beside the program\n",
                kVersion, qPrintable(platform::SaveRecord::defaultPath(QStringLiteral("ZIDadoza"))),
                core::kHelpFileName);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    // Both answers end the program with status 0.
    if (const auto status = answerCommandLine(argc, argv))
        return *status;

    // A non-empty text names what the session lacks; it goes to stderr, and the program exits with
    // kExitNoDesktop.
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
    // Qt requires this attribute to be set before the QApplication is constructed when Qt
    // WebEngine is used.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZIDadoza"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    // The record file is set before its first line is written.
    platform::SaveRecord::setFile(platform::SaveRecord::defaultPath(QStringLiteral("ZIDadoza")));
    platform::SaveRecord::line(QStringLiteral("ZIDadoza ") + QString::fromLatin1(kVersion)
                               + QStringLiteral(" started"));

    // The settings store and the password protector share one configuration folder.
    const QString configFolder = platform::IniSettingsStore::defaultConfigFolder();
    platform::PosixFileSystem fs;
    platform::IniSettingsStore settings(configFolder);
    platform::SodiumPasswordProtector protector(configFolder);
    platform::EngineRegistry registry(platform::EngineRegistry::embeddedEngineVersion());
    platform::QtDialogs dialogs;

    platform::QtClipboard clipboard;

    startup::AppWindows windows(dialogs, clipboard, fs);
    // Platform holds references only, so every service above must outlive start and the event
    // loop.
    startup::Main start({fs, settings, protector, registry, dialogs},
                        QCoreApplication::applicationDirPath(), windows);
    // A status from run means start-up ended the program; nullopt enters the event loop.
    if (const auto exitStatus = start.run())
        return *exitStatus;
    const int status = app.exec();
    windows.unloadAll();  // before Main's module, which the windows read
    return status;
}
