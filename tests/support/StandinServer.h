#pragma once
// Runs the DOCLINE stand-in (zid-standin) for a test: starts it on a free port, waits for its
// "standin listening" line, gives its two origins, and stops it.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QUrl>

class StandinServer {
public:
    StandinServer() = default;
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Starts the server (port 0: a free one) and waits until it listens, at most timeoutMs.
    // The executable defaults to ZID_STANDIN_BIN, the pages folder to the server's own default.
    bool start(int port = 0, const QString& pagesDir = {}, int timeoutMs = 10000);
    // Writes a small site under root (its routes.txt and pages/...: each file's path and bytes)
    // and starts the server on it, on a free port.
    bool startOnSite(const QString& root, const QList<QPair<QString, QByteArray>>& files);
    void stop();
    bool isRunning() const;

    int port() const { return m_port; }
    QUrl origin() const { return m_origin; }           // http://127.0.0.1:PORT
    QUrl otherOrigin() const { return m_otherOrigin; }  // http://127.0.0.2:PORT, cross-origin
    // An address on the first origin; pathAndQuery starts with '/' and is taken as sent.
    QUrl url(const QString& pathAndQuery) const;
    QUrl otherUrl(const QString& pathAndQuery) const;
    QString errorString() const { return m_error; }

    static QString executable();

private:
    QProcess m_process;
    int m_port = 0;
    QUrl m_origin;
    QUrl m_otherOrigin;
    QString m_error;
};
