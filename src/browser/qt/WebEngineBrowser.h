#pragma once
// The live browser: a QWebEngineView behind the Browser interface. Every frame reports its
// completed load through an injected script; at each report the top-level document and every
// frame it may read are taken as one snapshot, which document() answers until the next event;
// readDocument() takes one more for its caller, in the same order.
// The engine's callbacks only record; the events reach their handlers from the event loop.
// A snapshot reads afresh only the documents that changed since their last reading, and its model
// is built off the UI thread; events still come in the order of the reports.
//
// The browser a new window opens in is made by the browser that asked, in the same profile:
//   QWebEngineProfile profile;                       // no storage name: off the record
//   auto* browser = new platform::WebEngineBrowser(&profile, window);
//   layout->addWidget(browser->widget());
//   browser->setNewWindowHandler([&](std::unique_ptr<platform::Browser> popup) { ... });
// A new window asked for without the user's click waits, in order, until its first request (or,
// for a blank window, its blank page) tells which site asked for it (see setOwnSite). The profile
// must outlive its browsers. The engine needs Qt::AA_ShareOpenGLContexts set before the
// QApplication exists.
#include "browser/Browser.h"
#include "browser/qt/Snapshot.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <deque>
#include <memory>

class QPrinter;
class QWebEngineNewWindowRequest;
class QWebEnginePage;
class QWebEngineProfile;
#include <QWebEngineView>

namespace dom {
class Document;
struct ElementPath;
}

namespace platform {

class WebEngineBrowser : public Browser {
    Q_OBJECT
public:
    // profile: shared by a browser and the browsers its new windows open in, and must outlive
    // them; null takes the engine's default profile.
    explicit WebEngineBrowser(QWebEngineProfile* profile = nullptr, QObject* parent = nullptr);
    ~WebEngineBrowser() override;

    QWidget* widget() override;
    void navigate(const QString& url) override;
    void stop() override;
    std::shared_ptr<dom::Document> document() override;
    void readDocument(DocumentHandler done) override;
    void exec(Command command) override;
    bool hasSelection() override;
    void setNewWindowHandler(NewWindowHandler handler) override;
    void setEventReads(EventReads reads) override;

    QWebEngineView* view() const { return m_view; }
    QWebEnginePage* page() const { return m_page; }
    // How long a command waits for the page (Copy: for the clipboard to change).
    void setCommandTimeout(int ms) { m_commandTimeoutMs = ms; }

    // The print dialog: shows the printer's settings to the user, false when they cancel.
    using PrintDialog = std::function<bool(QPrinter&)>;
    // Adds Print to the page's context menu: the print dialog, then the page on the printer
    // chosen (a PDF file keeps the page's text as text). printFinished tells how it went.
    void offerPrint(PrintDialog printDialog);
    // Prepares, as this one was, every browser that a new window of this one opens in (and,
    // in turn, theirs) before its handler gets it.
    using Preparation = std::function<void(WebEngineBrowser&)>;
    void prepareNewWindows(Preparation prepare) { m_prepareNewWindows = std::move(prepare); }
    // Whether an address is of the site whose pages may open windows without the user's click.
    // A window that a page of another site asks for without a click never opens; once set, the
    // browsers of new windows follow it too.
    using OwnSite = std::function<bool(const QString& address)>;
    void setOwnSite(OwnSite isOwnSite) { m_isOwnSite = std::move(isOwnSite); }

signals:
    void printFinished(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WebEnginePage;
    friend class OpenerWatch;
    friend class PageWriteSink;
    struct PendingEvent {
        quint64 seq = 0;
        QString url;
        bool topLevel = false;
        bool ready = false;
        bool rereading = false;  // its snapshot referred to a reading not at hand
        std::shared_ptr<dom::Document> document;
        DocumentHandler read;  // set for a caller's reading, which is no event
    };

    // The script that reports each document's completed load (and, reading whole pages,
    // reads the document), in place before the next document loads.
    void installCompleteScript();
    void consoleMessage(const QString& message);
    void newWindowRequested(QWebEngineNewWindowRequest& request);
    // The page of a new window asked for by a click or not, to load address.
    QWebEnginePage* createWindowPage(bool byUser, const QUrl& address);
    void deliverNewWindows();
    // The first address the page of a new window loads came from a page of this site.
    void openerKnown(QWebEnginePage* page, const QUrl& initiator);
    // afresh: every document is read anew, none refers to an earlier reading. topAddress: only
    // the top-level document's address and kind.
    void requestSnapshot(quint64 seq, bool afresh, bool topAddress);
    void snapshotArrived(quint64 seq, const QVariant& result, bool topAddress);
    void snapshotBuilt(quint64 seq, Snapshot snapshot);
    void emitReadyEvents();
    void applyWrite(const QString& op, const dom::ElementPath& path, const QString& documentId,
                    const QString* text);
    // Runs a command of commands.js in the top-level document and waits for its answer.
    bool runCommand(const QString& op);
    void showContextMenu(const QPoint& pos);
    void printPage();
    void printDone(bool ok);

    QWebEngineProfile* m_profile;
    QPointer<QWebEngineView> m_view;
    // The view as the event filter knows it: compared, never cast, since the filter also sees
    // the view's own teardown.
    const QObject* m_filteredView = nullptr;
    QWebEnginePage* m_page = nullptr;
    QString m_secret;
    QString m_snapshotScript;
    QString m_commandsScript;
    NewWindowHandler m_newWindowHandler;
    std::shared_ptr<dom::Document> m_document;
    std::deque<PendingEvent> m_pending;
    std::deque<std::unique_ptr<WebEngineBrowser>> m_newWindows;  // not yet handed over
    quint64 m_nextSeq = 0;
    int m_commandTimeoutMs = 3000;
    bool m_selectedNothing = false;  // the last SelectAll met a frame without text
    PrintDialog m_printDialog;
    Preparation m_prepareNewWindows;
    OwnSite m_isOwnSite;
    // A new window asked for without a click, until its opener's site is known.
    enum class Opener { Allowed, Waiting, Refused };
    Opener m_opener = Opener::Allowed;
    std::unique_ptr<QObject> m_openerWatch;
    std::shared_ptr<QPrinter> m_printer;  // the printer of a print under way
    bool m_printing = false;
    EventReads m_reads = EventReads::WholePage;
    std::unique_ptr<SnapshotBuilder> m_builder;  // made at the first whole-page read
};

}  // namespace platform
