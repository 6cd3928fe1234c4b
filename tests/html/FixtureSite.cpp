/*
 * Looks up fixture pages by address through a routing table and parses them into documents whose
 * frames are loaded the same way. The constructor fills the route list once from the routes file;
 * if reading it throws, the list stays empty and the message is kept for errorString. load makes
 * the address absolute and fixes its origin as the top origin, then loadAt reads the page and
 * parses it with a resolver that calls loadAt again for each frame, carrying that same top origin
 * and the growing depth. A frame whose origin differs from the top origin still gets its document,
 * but is marked dom::kAccessDenied.
 */
#include "html/FixtureSite.h"

#include "browser/Dom.h"
#include "html/HtmlDocument.h"

#include "../../standin/Routes.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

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
    // The stand-in's own reading, so that the fixtures find exactly the pages it serves.
    try {
        // The routes are read before the loop starts, so a throwing read appends nothing.
        for (const standin::Route& r : standin::loadRoutes(QFile::encodeName(routesFile).toStdString())) {
            // No prefix stays null: it matches an address without a query too.
            const QString prefix = r.queryPrefix.empty() ? QString()
                                                         : QString::fromStdString(r.queryPrefix);
            m_routes.append({QString::fromStdString(r.path), prefix, QString::fromStdString(r.file)});
        }
    } catch (const std::runtime_error& e) {
        // Only std::runtime_error is caught here; the message is what errorString later returns.
        m_error = QString::fromLocal8Bit(e.what());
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
    // The first matching route wins, so earlier lines take precedence. A null prefix matches every
    // query, the empty one included. A route "/p" with prefix "id=" matches "/p?id=3" but not
    // "/p?x=1".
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
    // {{ORIGIN}} takes the origin of the requested page itself, not the base origin, so a page
    // served from another host sees its own host.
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
    // topOrigin is captured by reference. This is sound only because parseDocument calls the
    // resolver while it builds, before this call returns.
    const FrameResolver frames = [this, &topOrigin](const QUrl& frameUrl, int frameDepth) {
        FrameContent content;
        // The top page has depth 0 and its frames depth 1. A frame nested deeper than
        // kMaxFrameDepth gets a null document and fail code 0.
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
