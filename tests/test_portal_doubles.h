#pragma once
// The main window's tests: the real window over a scripted browser and a clipboard in memory,
// and small page builders.
#include "browser/Dom.h"
#include "portal/frmPortal.h"
#include "core/modZIDadoza.h"
#include "support/MemoryClipboard.h"
#include "support/PlatformRig.h"
#include "support/ScriptedBrowser.h"

#include <QDir>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// An HTML page with a body; answers the body for adding content.
inline dom::Element* buildPage(const std::shared_ptr<dom::Document>& doc)
{
    dom::Element* html = doc->createElement(QStringLiteral("HTML"), nullptr);
    return doc->createElement(QStringLiteral("BODY"), html);
}

inline std::shared_ptr<dom::Document> emptyPage(const QString& url)
{
    auto doc = dom::Document::create(url);
    buildPage(doc);
    return doc;
}

// Adds a frame to a page (a FRAME element in its body) holding the given document.
inline void addFrame(const std::shared_ptr<dom::Document>& page, const QString& name,
                     const std::shared_ptr<dom::Document>& frameDoc, quint32 failCode = 0)
{
    dom::Element* body = page->body();
    dom::Element* frame = page->createElement(QStringLiteral("FRAME"), body);
    frame->setAttribute(QStringLiteral("name"), name);
    frame->setAttribute(QStringLiteral("src"), frameDoc->url());
    page->addFrame(frame, name, frameDoc->url(), frameDoc, failCode);
}

struct Captured {
    int kind;
    std::shared_ptr<dom::Document> doc;
    qint16 saveKindDuring;
    core::RecognitionView view;
};
// The real main window over real platform parts, with a test browser; captures are recorded
// unless a test asks for the real ones.
struct Portal {
    // configure runs before the window loads; mainBrowser replaces the test browser.
    explicit Portal(bool realCapture = false,
                    const std::function<void(core::modZIDadoza&)>& configure = {},
                    platform::Browser* mainBrowser = nullptr)
        : mod(rig.platform(), rig.appFolder())
    {
        mod.LoadPageList();
        mod.gIE5Plus = true;
        mod.gIE55Plus = true;
        mod.gNNADays = QStringLiteral("10");
        mod.gDefaultRP = QStringLiteral("ABCDEF");
        mod.gUserID = QStringLiteral("lib123");
        mod.gPassword = QStringLiteral("s3cret");
        mod.gLIBID = QStringLiteral("ZZZZZZ");
        mod.gBorrowFolder = rig.dataRoot() + QStringLiteral("DIVizera/");
        mod.gLoanFolder = rig.dataRoot() + QStringLiteral("ZUVudo/");
        QDir().mkpath(mod.gBorrowFolder);
        QDir().mkpath(mod.gLoanFolder);
        if (configure)
            configure(mod);
        window = std::make_unique<portal::frmPortal>(mod, mainBrowser ? *mainBrowser : browser,
                                                     rig.dialogs, clipboard, rig.fs,
                                                     [this] { ++setupShown; });
        if (!realCapture)
            window->recognition().setCapture(
                [this](const std::shared_ptr<dom::Document>& doc, int kind) {
                    captures.append({kind, doc, state().m_SaveKind, window->recognition().view()});
                    if (onCapture)
                        onCapture(kind);
                });
    }
    portal::RecognitionState& state() { return window->recognition().state(); }
    // A page of `from` asks for a new window: a new test browser with a view goes to from's
    // handler. Answers that browser while something keeps it (null when it was let go).
    ScriptedBrowser* openPopup(ScriptedBrowser& from)
    {
        auto popup = std::make_unique<ScriptedBrowser>(true);
        popupBrowsers.append(popup.get());
        if (from.newWindow)
            from.newWindow(std::move(popup));
        return popupBrowsers.last();
    }

    PlatformRig rig;
    core::modZIDadoza mod;
    ScriptedBrowser browser;
    MemoryClipboard clipboard;
    std::unique_ptr<portal::frmPortal> window;
    QList<Captured> captures;
    std::function<void(int)> onCapture;
    QList<QPointer<ScriptedBrowser>> popupBrowsers;  // made for pop-up windows, in order
    int setupShown = 0;
};

