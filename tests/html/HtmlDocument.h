#pragma once
// HTML files parsed into the document model (libgumbo, an HTML5 parser), with each element's
// layout taken from the browser's default style sheet and the element's inline style.
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace dom {
class Document;
}

namespace html {

// What a frame holds: its document (may be null), and the code with which reads of its name and
// document fail (0: readable).
struct FrameContent {
    std::shared_ptr<dom::Document> document;
    quint32 failCode = 0;
};

// Answers the content of a frame whose src resolves to url (absolute). depth is the frame's
// nesting depth (1 for a frame of the parsed document).
using FrameResolver = std::function<FrameContent(const QUrl& url, int depth)>;

// Parses a whole HTML page into a document at url. Frames (FRAME and IFRAME, in document order)
// with an empty src or "about:blank" get an empty document; other frames are given to resolver,
// or, without one, left without a document (reading it fails with dom::kObjectRequired).
std::shared_ptr<dom::Document> parseDocument(const QString& html, const QString& url,
                                             const FrameResolver& resolver = {}, int depth = 0);

// The empty document of a blank frame or page (HTML, HEAD and BODY).
std::shared_ptr<dom::Document> blankDocument(const QString& url = QStringLiteral("about:blank"));

}  // namespace html
