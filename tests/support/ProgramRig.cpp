/*
 * Assembles and drives the whole program under test. prepare starts the standin server, writes the
 * program folder's list files and records the data root. writeCompleteSettings adds log-on
 * settings, and start builds the windows and Main over the `files` wrapper. startOnHome chains
 * these and waits on the portal's address; load and loadAddress then move the main browser and
 * wait for completion. The server's log-on record is fetched over HTTP for assertions.
 */
#include "support/ProgramRig.h"

#include "portal/frmPortal.h"
#include "core/modZIDadoza.h"
#include "support/EngineTest.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

ProgramRig::ProgramRig() = default;

ProgramRig::~ProgramRig()
{
    // Windows are unloaded before main is destroyed, and main before windows, because main was
    // built holding a reference to *windows.
    if (windows)
        windows->unloadAll();
    main.reset();
    windows.reset();
}

bool ProgramRig::prepare(const QStringList& patrons)
{
    if (!standin.start()) {
        m_error = standin.errorString();
        return false;
    }
    // The page list is built from the server's origin without a trailing slash and written as
    // Latin-1 lines ending in CRLF.
    const QStringList defaults = core::modZIDadoza::DefaultPageList(
        standin.origin().toString(QUrl::StripTrailingSlash));
    QByteArray list;
    for (const QString& line : defaults)
        list += line.toLatin1() + "\r\n";
    PlatformRig::writeBytes(rig.appFolder() + QStringLiteral("/CFTitles.Lst"), list);
    // An empty patron list leaves SVPPats.txt unwritten, rather than writing an empty file.
    if (!patrons.isEmpty()) {
        QByteArray file;
        for (const QString& patron : patrons)
            file += patron.toLatin1() + "\r\n";
        PlatformRig::writeBytes(rig.appFolder() + QStringLiteral("/SVPPats.txt"), file);
    }
    rig.settings.write(core::kHostApp, QStringLiteral("Initialization"),
                       QStringLiteral("CDrive"), rig.dataRoot());
    return true;
}

void ProgramRig::writeCompleteSettings()
{
    const auto nlm = [this](const char* key, const QString& value) {
        rig.settings.write(core::kHostApp, core::kSectionNLM, QLatin1String(key), value);
    };
    nlm("UserID", QStringLiteral("DEMO1"));
    // The password is kept as the protector's output, not as the plain "demo".
    nlm("Password", rig.protector.protect(QStringLiteral("demo")));
    nlm("LIBID", QStringLiteral("DEMOLB"));
    nlm("NNADays", QStringLiteral("21"));
    nlm("DOCLINE_HTTP", url(QStringLiteral("/docline/index.cfm")));
    nlm("DefaultRP", QStringLiteral("OTHRLB"));
    nlm("SendPatronNumberOnly", QStringLiteral("False"));
}

std::optional<int> ProgramRig::start()
{
    // The program gets `files` rather than rig.fs, so a test can set failAt or hasDriveC before or
    // during the run.
    windows = std::make_unique<startup::AppWindows>(rig.dialogs, clipboard, files);
    main = std::make_unique<startup::Main>(
        core::Platform{files, rig.settings, rig.protector, rig.registry, rig.dialogs},
        rig.appFolder(), *windows);
    return main->run();
}

QString ProgramRig::borrowFile(const QString& name) const
{
    return rig.dataRoot() + QStringLiteral("DIVizera/") + name;
}

QString ProgramRig::loanFile(const QString& name) const
{
    return rig.dataRoot() + QStringLiteral("ZUVudo/") + name;
}

QStringList ProgramRig::exchangeFiles() const
{
    QStringList files;
    for (const QString folder : {QStringLiteral("DIVizera"), QStringLiteral("ZUVudo")})
        for (const QString& name : QDir(rig.dataRoot() + folder).entryList(QDir::Files))
            files << folder + u'/' + name;
    return files;
}

QStringList ProgramRig::standinLogins()
{
    // Waits in a local event loop for at most 10 seconds. On timeout, the reply's partial or empty
    // body is read, which gives fewer or no lines. Empty lines are dropped.
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(standin.url(QStringLiteral("/standin/logins"))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QString body = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return body.split(u'\n', Qt::SkipEmptyParts);
}

bool ProgramRig::startOnHome(const std::function<void()>& beforeStart)
{
    if (!prepare())
        return false;
    writeCompleteSettings();
    if (beforeStart)
        beforeStart();
    // start returns a value only when start-up ended without opening a window; that case, like a
    // missing portal, is a failure.
    if (start().has_value() || !portal()) {
        m_error = QStringLiteral("no main window");
        return false;
    }
    const QString home = url(QStringLiteral("/docline/home/home.cfm"));
    // The address must match the home page's text exactly; the wait lasts up to 30 seconds.
    if (!enginetest::waitUntil([&] { return portal()->currentUrlText() == home; }, 30000)) {
        m_error = QStringLiteral("not logged on: ") + portal()->currentUrlText();
        return false;
    }
    return true;
}

bool ProgramRig::load(const QString& pathAndQuery)
{
    return loadAddress(url(pathAndQuery));
}

bool ProgramRig::loadAddress(const QString& address)
{
    // Events are connected before navigate so that a fast completion is not missed; only top-level
    // events with exactly this address count, so frames and earlier pages are ignored.
    enginetest::DocumentEvents events(*windows->browser());
    windows->browser()->navigate(address);
    const bool loaded = enginetest::waitUntil(
        [&] {
            for (const auto& e : events.events)
                if (e.topLevel && e.url == address)
                    return true;
            return false;
        },
        30000);
    if (!loaded)
        m_error = address + QStringLiteral(" not loaded: ") + events.describe();
    return loaded;
}
