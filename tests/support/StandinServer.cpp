/*
 * Runs the server executable as a child process and learns its addresses from the first line it
 * prints. start spins a local event loop until that line arrives, the process ends or fails to
 * start, or the timeout passes, then reads the port and both origins with one pattern; on a
 * mismatch it records why and stops the process. stop also runs before each start and in the
 * destructor, and it clears what url, otherUrl and isRunning read.
 */
#include "StandinServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

StandinServer::~StandinServer()
{
    stop();
}

QString StandinServer::executable()
{
    return QStringLiteral(ZID_STANDIN_BIN);
}

bool StandinServer::start(int port, const QString& pagesDir, int timeoutMs)
{
    // A second start ends the earlier process first.
    stop();
    m_error.clear();
    QStringList args{QStringLiteral("--port"), QString::number(port)};
    if (!pagesDir.isEmpty())
        args << QStringLiteral("--pages") << pagesDir;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setProgram(executable());
    m_process.setArguments(args);

    // Group 1 is the first origin, group 2 its port and group 3 the second origin; the second
    // origin's port is matched but not kept.
    static const QRegularExpression ready(
        QStringLiteral("^standin listening (http://127\\.0\\.0\\.1:(\\d+)) (http://127\\.0\\.0\\.2:\\d+)$"));
    QByteArray output;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Output can come in pieces, so it is gathered until any newline arrives.
    const auto c1 = QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, [&] {
        output += m_process.readAllStandardOutput();
        if (output.contains('\n'))
            loop.quit();
    });
    // An exit or a start error also ends the wait, so a missing executable fails at once rather
    // than after timeoutMs.
    const auto c2 = QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
    const auto c3 = QObject::connect(&m_process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    m_process.start();
    timer.start(timeoutMs);
    loop.exec();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);

    const auto m = ready.match(QString::fromUtf8(output.left(output.indexOf('\n'))).trimmed());
    if (!m.hasMatch()) {
        // A process that is no longer running reports its own error; one still running either
        // timed out or printed a line that does not match, which is quoted.
        m_error = m_process.state() == QProcess::NotRunning
            ? QStringLiteral("%1 did not start: %2").arg(executable(), m_process.errorString())
            : QStringLiteral("%1 gave no port line within %2 ms (got \"%3\")")
                  .arg(executable()).arg(timeoutMs).arg(QString::fromUtf8(output));
        stop();
        return false;
    }
    m_origin = QUrl(m.captured(1));
    m_port = m.captured(2).toInt();
    m_otherOrigin = QUrl(m.captured(3));
    return true;
}

void StandinServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();  // SIGTERM: the server stops its listeners and exits
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
    m_port = 0;
    m_origin.clear();
    m_otherOrigin.clear();
}

bool StandinServer::isRunning() const
{
    return m_process.state() == QProcess::Running && m_port != 0;
}

QUrl StandinServer::url(const QString& pathAndQuery) const
{
    return QUrl(m_origin.toString() + pathAndQuery, QUrl::StrictMode);
}

QUrl StandinServer::otherUrl(const QString& pathAndQuery) const
{
    return QUrl(m_otherOrigin.toString() + pathAndQuery, QUrl::StrictMode);
}

bool StandinServer::startOnSite(const QString& root, const QList<QPair<QString, QByteArray>>& files)
{
    if (!QDir(root).mkpath(QStringLiteral("pages"))) {
        m_error = root + QStringLiteral(": cannot make the pages folder");
        return false;
    }
    for (const auto& [name, text] : files) {
        QFile f(QDir(root).filePath(name));
        // A short write counts as a failure too; only root and its pages folder are made, so a
        // file in any other subfolder fails to open.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            m_error = f.fileName() + QStringLiteral(": ") + f.errorString();
            return false;
        }
    }
    return start(0, QDir(root).filePath(QStringLiteral("pages")));
}
