/*
 * Serves fixture pages from the site as documents and reports their completion synchronously:
 * frames first, then the top level. It simulates edit commands with a selection flag over the
 * current document. The browser owns one recording sink and attaches it to every document it
 * installs, so writes from successive pages collect in a single list. A generation counter lets a
 * documentComplete handler that navigates again cut off the rest of the old page's events.
 */
#include "FixtureBrowser.h"

#include "platform/Clipboard.h"
#include "browser/Dom.h"
#include "html/FixtureSite.h"
#include "html/HtmlDocument.h"

#include <QPointer>

namespace {

QString frameUrl(const dom::Document& parent, const dom::Frame& frame)
{
    if (const auto doc = frame.privilegedDocument())
        return doc->url();
    const QString src = frame.src().trimmed();
    if (src.isEmpty())
        return QStringLiteral("about:blank");
    return QUrl(parent.url()).resolved(QUrl(src)).toString(QUrl::FullyEncoded);
}

// Frames deepest first, in window order.
void collectFrameUrls(const dom::Document& doc, QStringList& out)
{
    const dom::FrameList frames = doc.frames();
    for (int i = 0; i < frames.length(); ++i) {
        const dom::Frame& frame = frames.item(i);
        // Recursing before appending puts a frame's own frames ahead of the frame itself.
        if (const auto child = frame.privilegedDocument())
            collectFrameUrls(*child, out);
        out.append(frameUrl(doc, frame));
    }
}

}  // namespace

FixtureBrowser::FixtureBrowser(const html::FixtureSite* site, platform::Clipboard* clipboard,
                               QObject* parent)
    : platform::Browser(parent), m_site(site), m_clipboard(clipboard)
{
}

void FixtureBrowser::setDocument(std::shared_ptr<dom::Document> document)
{
    m_document = std::move(document);
    // A new page starts unselected, so a Copy right after navigation copies nothing.
    m_selected = false;
    if (m_document)
        m_document->setWriteSink(m_sink);
}

void FixtureBrowser::navigate(const QString& url)
{
    m_navigations.append(url);
    // If a handler navigates during an emit, m_generation moves past this value and the loop stops
    // sending the old page's events.
    const quint64 generation = ++m_generation;
    // With no site, the address is used unchanged and the page is a blank document.
    const QString address = m_site ? m_site->absoluteUrl(url).toString(QUrl::FullyEncoded) : url;
    setDocument(m_site ? m_site->load(address) : html::blankDocument(address));
    QStringList frames;
    collectFrameUrls(*m_document, frames);
    for (const QString& frame : frames) {
        emit documentComplete(frame, false);
        if (generation != m_generation)
            return;
    }
    emit documentComplete(address, true);
}

QString FixtureBrowser::pageText() const
{
    if (!m_document)
        return QString();
    dom::Element* body = m_document->body();
    // On a frameset page, the text comes from the body of the frame named MAINFRAME (compared
    // case-insensitively). If no such frame is loaded, the frameset's own body is used.
    if (body && body->tagName() == QLatin1String("FRAMESET")) {
        const dom::FrameList frames = m_document->frames();
        for (int i = 0; i < frames.length(); ++i) {
            const dom::Frame& frame = frames.item(i);
            const auto doc = frame.privilegedDocument();
            if (doc && frame.frameElement()
                && frame.frameElement()->name().toUpper() == QLatin1String("MAINFRAME")) {
                body = doc->body();
                break;
            }
        }
    }
    return body ? body->innerText() : QString();
}

void FixtureBrowser::exec(Command command)
{
    m_commands.append(command);
    if (m_failCode)
        throw dom::DomError(*m_failCode, QStringLiteral("command refused"));
    if (!m_document)
        throw dom::DomError(dom::kInvalidCall, QStringLiteral("no document"));
    switch (command) {
    case Command::SelectAll:
        m_selected = true;
        break;
    case Command::Copy:
        if (m_selected && m_clipboard)
            m_clipboard->setText(pageText());
        break;
    case Command::ClearSelection:
        m_selected = false;
        break;
    }
}

platform::Browser* FixtureBrowser::openNewWindow(const QString& url)
{
    m_newWindows.append(url);
    if (!m_newWindow)
        return nullptr;
    auto popup = std::make_unique<FixtureBrowser>(m_site, m_clipboard);
    // The handler may destroy the popup instead of keeping it; the QPointer then turns null, so
    // the popup is neither navigated nor returned.
    QPointer<FixtureBrowser> kept = popup.get();
    m_newWindow(std::move(popup));
    if (kept)
        kept->navigate(url);
    return kept;
}
