#pragma once
// A site of fixture pages: the stand-in's pages (or a test's own) looked up by address through a
// routing table and parsed into documents, with their frames loaded as the engine would: a frame
// of the top-level document's origin is read, one of another origin refuses access.
//
// Routing table: one route a line, "<path>[?<query prefix>]<TAB><file relative to the pages
// folder>"; '#' starts a comment line. A request matches when its path equals <path> (with case)
// and its query (as sent, without '?') starts with the prefix; the first match wins.
// Page files may hold "{{ORIGIN}}" (the page's own scheme://host[:port]) and "{{OTHER_ORIGIN}}"
// (the second origin, "http://other.invalid" here).
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace dom {
class Document;
}

namespace html {

class FixtureSite {
public:
    struct Route {
        QString path;
        QString queryPrefix;
        QString file;  // relative to the pages folder
    };

    static constexpr int kMaxFrameDepth = 8;

    // routesFile and pagesDir are paths; baseOrigin ("http://standin.test") completes relative
    // addresses. A routes file that cannot be read leaves the site without routes (errorString).
    FixtureSite(const QString& pagesDir, const QString& routesFile,
                const QString& baseOrigin = QStringLiteral("http://standin.test"));

    static QString otherOrigin() { return QStringLiteral("http://other.invalid"); }

    QString baseOrigin() const { return m_baseOrigin; }
    const QList<Route>& routes() const { return m_routes; }
    QString errorString() const { return m_error; }

    // The absolute address of url: a path ("/docline/index.cfm") is taken on the base origin.
    QUrl absoluteUrl(const QString& url) const;
    // The page file (absolute path) for url; empty when no route matches.
    QString pageFile(const QString& url) const;
    // The page's HTML with its origins filled in; empty when no route matches or the file
    // cannot be read.
    QString pageHtml(const QString& url) const;

    // The page at url as a document with its frames. A missing route or an unreadable file gives
    // an empty document (HTML, HEAD, BODY) at that address, as a blank frame does.
    std::shared_ptr<dom::Document> load(const QString& url) const;

private:
    std::shared_ptr<dom::Document> loadAt(const QUrl& url, const QString& topOrigin,
                                          int depth) const;

    QString m_pagesDir;
    QString m_baseOrigin;
    QList<Route> m_routes;
    QString m_error;
};

// scheme://host[:port] of url.
QString originOf(const QUrl& url);

}  // namespace html
