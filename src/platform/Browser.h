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
    // Answers the browser in which a new window's page is to open; null refuses the window.
    using NewWindowHandler = std::function<Browser*()>;

    using QObject::QObject;
    ~Browser() override = default;

    virtual QWidget* widget() = 0;  // the view to place in a window; null for a headless browser
    virtual void navigate(const QString& url) = 0;
    virtual void stop() = 0;
    // Snapshot of the current top-level document with every frame it may read; null when no
    // document has completed yet. Writes to it reach the live page in order.
    virtual std::shared_ptr<dom::Document> document() = 0;
    // Runs a command on the page. Copy returns once the clipboard has changed (a frameset page
    // is copied from its main frame). Throws dom::DomError when refused.
    virtual void exec(Command command) = 0;
    // Right after SelectAll: whether anything was selected to copy. A browser that cannot tell
    // answers true, and Copy shows what there was.
    virtual bool hasSelection() { return true; }
    virtual void setNewWindowHandler(NewWindowHandler handler) = 0;

signals:
    // A document finished loading: every frame first, then the top-level document. url is the
    // completed document's own address; topLevel tells the top-level document from a frame.
    void documentComplete(const QString& url, bool topLevel);
    void visibilityChanged(bool visible);
};

}  // namespace platform
