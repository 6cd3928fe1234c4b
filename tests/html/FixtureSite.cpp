#include "html/FixtureSite.h"

#include "browser/Dom.h"
#include "html/HtmlDocument.h"

#include <QDir>
#include <QFile>

namespace html {

QString originOf(const QUrl& url)
{
    QString origin = url.scheme() + QLatin1String("://") + url.host();
    if (url.port() != -1)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

FixtureSite::FixtureSite(const QString& pagesDir, const QString& routesFile,
                         const QString& baseOrigin)
    : m_pagesDir(pagesDir), m_baseOrigin(baseOrigin)
{
    QFile file(routesFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("cannot read %1: %2").arg(routesFile, file.errorString());
        return;
    }
    int lineNo = 0;
    while (!file.atEnd()) {
        ++lineNo;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            m_error = QStringLiteral("%1:%2: no TAB between address and file").arg(routesFile).arg(lineNo);
            continue;
        }
        const QString address = line.left(tab).trimmed();
        Route route;
        route.file = line.mid(tab + 1).trimmed();
        const qsizetype q = address.indexOf(QLatin1Char('?'));
        route.path = q < 0 ? address : address.left(q);
        route.queryPrefix = q < 0 ? QString() : address.mid(q + 1);
        m_routes.append(route);
    }
}

QUrl FixtureSite::absoluteUrl(const QString& url) const
{
    const QUrl u(url);
    if (u.isRelative())
        return QUrl(m_baseOrigin + QLatin1Char('/')).resolved(u);
    return u;
}

QString FixtureSite::pageFile(const QString& url) const
{
    const QUrl u = absoluteUrl(url);
    const QString path = u.path(QUrl::FullyEncoded);
    const QString query = u.query(QUrl::FullyEncoded);
    for (const Route& route : m_routes)
        if (route.path == path && query.startsWith(route.queryPrefix))
            return QDir(m_pagesDir).filePath(route.file);
    return QString();
}

QString FixtureSite::pageHtml(const QString& url) const
{
    const QString path = pageFile(url);
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("{{ORIGIN}}"), originOf(absoluteUrl(url)));
    text.replace(QLatin1String("{{OTHER_ORIGIN}}"), otherOrigin());
    return text;
}

std::shared_ptr<dom::Document> FixtureSite::load(const QString& url) const
{
    const QUrl u = absoluteUrl(url);
    return loadAt(u, originOf(u), 0);
}

std::shared_ptr<dom::Document> FixtureSite::loadAt(const QUrl& url, const QString& topOrigin,
                                                   int depth) const
{
    const QString address = url.toString(QUrl::FullyEncoded);
    const QString text = pageHtml(address);
    if (text.isEmpty())
        return blankDocument(address);
    const FrameResolver frames = [this, &topOrigin](const QUrl& frameUrl, int frameDepth) {
        FrameContent content;
        if (frameDepth > kMaxFrameDepth)
            return content;
        // A frame of another origin is still loaded (the engine shows it), but refuses reads.
        content.document = loadAt(frameUrl, topOrigin, frameDepth);
        if (originOf(frameUrl) != topOrigin)
            content.failCode = dom::kAccessDenied;
        return content;
    };
    return parseDocument(text, address, frames, depth);
}

}  // namespace html
