#pragma once
// The embedded browser: navigation, the current top-level document as a model snapshot, its
// commands, and its events.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace dom {
class Document;
}

namespace platform {

class Browser : public QObject {
    Q_OBJECT
public:
    enum class Command { SelectAll, Copy, ClearSelection };
    // What an event reads of the page for document(): the whole page, or only the top-level
    // document's address and kind (a document without elements or frames).
    enum class EventReads { WholePage, TopAddress };
    // A page asked for a new window, which already shows in the given browser (of the same kind
    // as this one). The handler takes the browser over; a browser it lets go closes the window.
    using NewWindowHandler = std::function<void(std::unique_ptr<Browser> browser)>;
    using DocumentHandler = std::function<void(std::shared_ptr<dom::Document> document)>;

    using QObject::QObject;
    ~Browser() override = default;

    virtual QWidget* widget() = 0;  // the view to place in a window; null for a headless browser
    virtual void navigate(const QString& url) = 0;
    virtual void stop() = 0;
    // Snapshot of the current top-level document with every frame it may read; null when no
    // document has completed yet. Writes to it reach the live page in order.
    virtual std::shared_ptr<dom::Document> document() = 0;
    // The page as it stands now, read for the caller (documents unchanged since their last
    // reading are not read again), whatever the last event saw: handed to done from the event
    // loop after the events already under way, or at once by a browser whose reads cost nothing.
    // Null when there is no document yet. Writes to it reach the live page in order.
    virtual void readDocument(DocumentHandler done) { done(document()); }
    // Runs a command on the page. Copy returns once the clipboard has changed (a frameset page
    // is copied from its main frame). Throws dom::DomError when refused.
    virtual void exec(Command command) = 0;
    // Right after SelectAll: whether anything was selected to copy. A browser that cannot tell
    // answers true, and Copy shows what there was.
    virtual bool hasSelection() { return true; }
    virtual void setNewWindowHandler(NewWindowHandler handler) = 0;
    // A browser whose reads cost nothing may read the whole page anyway.
    virtual void setEventReads(EventReads) {}

    // Every event (document complete, new window, visibility) is delivered from the event loop,
    // in order, never from inside the engine's own work: a handler may open a modal box, and the
    // page goes on loading meanwhile, its later events arriving in the box's own loop.
signals:
    // The engine finished loading a document: every frame first, then the top-level document.
    // url is the address the completed document was loaded from; topLevel tells the top-level
    // document from a frame.
    void documentComplete(const QString& url, bool topLevel);
    void visibilityChanged(bool visible);
    // A write did not reach the live page: its element or document had gone since the snapshot
    // it was made on.
    void writeDropped();
};

}  // namespace platform
