#pragma once
// A headless platform::Browser over fixture pages, for window tests.
//
// navigate(url) loads the page from the FixtureSite and emits documentComplete synchronously,
// before it returns: once for every frame, deepest first and in window order (a frame's own
// frames before the frame), each with the frame's own absolute address and topLevel false, frames
// of another origin and blank frames ("about:blank") included; then once for the top-level
// document (topLevel true). A handler
// that navigates again stops the rest of the old page's events.
// Writes to the documents it hands out are recorded in writes(), in order.
#include "FixtureWriteSink.h"
#include "browser/Browser.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class Clipboard;
}
namespace html {
class FixtureSite;
}

class FixtureBrowser : public platform::Browser {
    Q_OBJECT
public:
    // site and clipboard may be null (no pages; Copy reaches no clipboard).
    FixtureBrowser(const html::FixtureSite* site, platform::Clipboard* clipboard,
                   QObject* parent = nullptr);

    QWidget* widget() override { return nullptr; }
    void navigate(const QString& url) override;
    void stop() override { ++m_stops; }
    std::shared_ptr<dom::Document> document() override { return m_document; }
    // SelectAll selects the page; Copy puts the element text of the main frame's body (the frame
    // named MAINFRAME of a frameset page, else the page's body) on the clipboard when the page is
    // selected; ClearSelection drops the selection. Every call is recorded. With no document, or
    // after failCommands(code), throws dom::DomError.
    void exec(Command command) override;
    // Selected, and the text that Copy takes is not empty.
    bool hasSelection() override { return m_selected && !pageText().isEmpty(); }
    void setNewWindowHandler(NewWindowHandler handler) override { m_newWindow = std::move(handler); }

    // Tests driving events by hand: install a snapshot (its writes are recorded), emit an event.
    void setDocument(std::shared_ptr<dom::Document> document);
    void emitComplete(const QString& url, bool topLevel) { emit documentComplete(url, topLevel); }
    // A page asks for a new window: a new fixture browser over the same site goes to the handler
    // and navigates to url. Answers it while the handler keeps it (null when refused or no
    // handler).
    Browser* openNewWindow(const QString& url);
    // Every later exec fails with this code (nullopt: commands work again).
    void failCommands(std::optional<quint32> code) { m_failCode = code; }

    const QStringList& navigations() const { return m_navigations; }
    const QList<Command>& commands() const { return m_commands; }
    const QStringList& newWindows() const { return m_newWindows; }
    int stops() const { return m_stops; }
    bool isSelected() const { return m_selected; }
    const QList<RecordedWrite>& writes() const { return m_sink->writes; }
    // The text that Copy takes from the current page.
    QString pageText() const;

private:
    const html::FixtureSite* m_site;
    platform::Clipboard* m_clipboard;
    std::shared_ptr<dom::Document> m_document;
    std::shared_ptr<RecordingWriteSink> m_sink = std::make_shared<RecordingWriteSink>();
    NewWindowHandler m_newWindow;
    std::optional<quint32> m_failCode;
    QStringList m_navigations;
    QList<Command> m_commands;
    QStringList m_newWindows;
    int m_stops = 0;
    bool m_selected = false;
    quint64 m_generation = 0;
};
