/*
 * Keeps one process-wide record file. setFile, file and line share a single mutex-guarded state,
 * so lines from several threads land whole and one after another. line flattens its text to one
 * line, stamps it with the time, moves the file aside to a ".1" copy when the new line would take
 * it past the limit, and then appends. The record* functions only build the labelled, fixed-width
 * text that line writes. A failed write is reported once on stderr for each file set, and is never
 * thrown.
 */
#include "platform/SaveRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>

namespace platform {

namespace {

struct State {
    QMutex mutex;
    QString path;
    qint64 limit = SaveRecord::kDefaultLimit;
    bool warned = false;  // a record that cannot be written is said once, on stderr
};

State& state()
{
    // Built on first use; C++ makes that construction thread-safe.
    static State s;
    return s;
}

QString numberPart(const QString& requestNumber)
{
    // Example: "A17" gives "request A17  ". An empty number leaves the part out, so no empty label
    // shows.
    return requestNumber.isEmpty() ? QString()
                                   : QStringLiteral("request ") + requestNumber + QStringLiteral("  ");
}

}  // namespace

QString SaveRecord::defaultPath(const QString& app)
{
    QString root = qEnvironmentVariable("XDG_STATE_HOME");
    // The basedir rule: a relative value is not to be used.
    if (root.isEmpty() || QDir::isRelativePath(root))
        root = QDir::homePath() + QStringLiteral("/.local/state");
    return root + u'/' + app + QStringLiteral("/saves.log");
}

void SaveRecord::setFile(const QString& path, qint64 limit)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.path = path;
    s.limit = limit;
    // A newly set file gets its own failure warning.
    s.warned = false;
}

QString SaveRecord::file()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.path;
}

void SaveRecord::line(const QString& text, const QDateTime& when)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.path.isEmpty())
        return;
    QString flat = text;
    // CR LF is replaced first, so it becomes one blank rather than two.
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray bytes =
        (when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("  ") + flat + u'\n')
            .toUtf8();

    const QFileInfo info(s.path);
    QDir().mkpath(info.absolutePath());
    // Example: with the 1 MiB limit, a 1048570-byte file and a 30-byte line give 1048600 >
    // 1048576. The file becomes saves.log.1, any older .1 is removed, and the line starts a new
    // file.
    if (info.exists() && info.size() + bytes.size() > s.limit) {
        const QString older = s.path + QStringLiteral(".1");
        QFile::remove(older);
        QFile::rename(s.path, older);
    }
    QFile out(s.path);
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::Append)
                         && out.write(bytes) == bytes.size() && out.flush();
    if (!written && !s.warned) {
        s.warned = true;
        std::fprintf(stderr, "ZIDadoza: the record of saves cannot be written to %s: %s\n",
                     qPrintable(s.path), qPrintable(out.errorString()));
    }
}

void recordSaved(const QString& path, const QString& requestNumber)
{
    SaveRecord::line(QStringLiteral("saved        ") + numberPart(requestNumber) + path);
}

void recordSaveFailed(const QString& path, const QString& requestNumber, const QString& reason)
{
    SaveRecord::line(QStringLiteral("NOT SAVED    ") + numberPart(requestNumber) + path
                     + QStringLiteral("  ") + reason);
}

void recordNotSaved(const QString& what, const QString& reason)
{
    SaveRecord::line(QStringLiteral("NOT SAVED    ") + what + QStringLiteral(": ") + reason);
}

void recordRefused(const QString& reason)
{
    SaveRecord::line(QStringLiteral("refused      ") + reason);
}

void recordPassedOver(const QString& where, const QString& failure)
{
    SaveRecord::line(QStringLiteral("passed over  ") + where + QStringLiteral(": ") + failure);
}

}  // namespace platform
