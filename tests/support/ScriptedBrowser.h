#pragma once
// A headless platform::Browser whose pages the test builds: it hands out the document it is
// given, raises its events on request and records what it is asked. With a clipboard, Copy puts
// a given page text there, as the live browser puts the page's text.
#include "browser/Browser.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace platform {
class Clipboard;
}

class ScriptedBrowser : public platform::Browser {
public:
    // withView: the browser has a view of its own, as the live one does.
    explicit ScriptedBrowser(bool withView = false);
    explicit ScriptedBrowser(platform::Clipboard& clipboard) : m_clipboard(&clipboard) {}

    QWidget* widget() override { return view.get(); }
    void navigate(const QString& url) override { navigated << url; }
    void stop() override { ++stops; }
    std::shared_ptr<dom::Document> document() override { return doc; }
    // Recorded; SelectAll selects, Copy puts pageText on the clipboard, ClearSelection drops the
    // selection. With refuse, every command throws dom::DomError.
    void exec(Command command) override;
    // Without a clipboard it cannot tell, and answers true.
    bool hasSelection() override { return !m_clipboard || (selected && pageText.has_value()); }
    void setNewWindowHandler(NewWindowHandler handler) override { newWindow = std::move(handler); }

    // A page completes: each frame first, then the top-level document.
    void complete(const std::shared_ptr<dom::Document>& page, const QStringList& frameUrls = {});
    void completeFrame(const QString& url) { emit documentComplete(url, false); }
    void becomeVisible(bool visible) { emit visibilityChanged(visible); }

    std::unique_ptr<QWidget> view;
    std::shared_ptr<dom::Document> doc;
    QStringList navigated;
    int stops = 0;
    NewWindowHandler newWindow;

    std::optional<QString> pageText;  // none: a page without text, nothing to select or copy
    bool refuse = false;               // every command fails
    QList<Command> commands;
    bool selected = false;

private:
    platform::Clipboard* m_clipboard = nullptr;
};
