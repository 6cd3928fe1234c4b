#include "browser/qt/WebEngineBrowser.h"

#include "browser/Dom.h"
#include "browser/qt/Snapshot.h"

#include <atomic>
#include <utility>

#include <QClipboard>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

static void initBrowserResources()
{
    // The scripts live in a static library: make sure its resources are registered.
    Q_INIT_RESOURCE(webenginebrowser);
}

namespace platform {

namespace {

// What the old engine answered when a command failed (E_FAIL).
constexpr quint32 kCommandFailed = 0x80004005u;

QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing browser resource %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

QString randomSecret()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString s;
    for (quint32 w : words)
        s += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return s;
}

QString jsonString(const QString& s)
{
    // A JSON string is a JavaScript string literal.
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

// Tells the browser that opened a page which site the page's first address was asked for by:
// for a new window, the site of the page that opened it.
class OpenerWatch : public QWebEngineUrlRequestInterceptor {
public:
    OpenerWatch(WebEngineBrowser* opener, QWebEnginePage* page) : m_opener(opener), m_page(page) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (m_told || info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        m_told = true;
        if (!m_opener)
            return;
        // Only recorded here; the browser decides from the event loop.
        QMetaObject::invokeMethod(
            m_opener,
            [opener = m_opener, page = m_page, initiator = info.initiator()] {
                opener->openerKnown(page, initiator);
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<WebEngineBrowser> m_opener;
    QWebEnginePage* m_page;
    std::atomic<bool> m_told{false};
};

class WebEnginePage : public QWebEnginePage {
public:
    WebEnginePage(QWebEngineProfile* profile, WebEngineBrowser* browser)
        : QWebEnginePage(profile, browser), m_browser(browser)
    {
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override
    {
        // The page's own console output is not ours to log or forward.
        m_browser->consoleMessage(message);
    }

private:
    WebEngineBrowser* m_browser;
};

// Hands a snapshot's writes to the live page, in order; each write names the document it was
// meant for, so it is dropped when that document has gone.
class PageWriteSink : public dom::WriteSink {
public:
    PageWriteSink(WebEngineBrowser* browser, QHash<QString, QString> documentIds)
        : m_browser(browser), m_ids(std::move(documentIds))
    {
    }
    void setValue(const dom::ElementPath& e, const QString& value) override
    {
        write(QStringLiteral("setValue"), e, &value);
    }
    void setRangeText(const dom::ElementPath& e, const QString& text) override
    {
        write(QStringLiteral("setRangeText"), e, &text);
    }
    void focus(const dom::ElementPath& e) override { write(QStringLiteral("focus"), e, nullptr); }
    void submit(const dom::ElementPath& form) override
    {
        write(QStringLiteral("submit"), form, nullptr);
    }

private:
    void write(const QString& op, const dom::ElementPath& e, const QString* text)
    {
        const auto id = m_ids.constFind(framePathKey(e.frames));
        if (m_browser && id != m_ids.constEnd())
            m_browser->applyWrite(op, e, *id, text);
    }
    QPointer<WebEngineBrowser> m_browser;
    QHash<QString, QString> m_ids;
};

WebEngineBrowser::WebEngineBrowser(QWebEngineProfile* profile, QObject* parent)
    : Browser(parent), m_profile(profile ? profile : QWebEngineProfile::defaultProfile()),
      m_secret(randomSecret())
{
    initBrowserResources();
    m_snapshotScript = readResource(QStringLiteral(":/zid/browser/snapshot.js"));
    m_commandsScript = readResource(QStringLiteral(":/zid/browser/commands.js"));

    m_page = new WebEnginePage(m_profile, this);
    connect(m_page, &QWebEnginePage::newWindowRequested, this,
            &WebEngineBrowser::newWindowRequested);
    // PDFs (full-text articles) show in the engine's own viewer, which runs as a plugin.
    m_page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    m_page->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    installCompleteScript();

    m_view = new QWebEngineView();
    m_view->setPage(m_page);
    m_filteredView = m_view;
    m_view->installEventFilter(this);
}

WebEngineBrowser::~WebEngineBrowser()
{
    m_newWindows.clear();
    if (m_openerWatch)
        m_page->setUrlRequestInterceptor(nullptr);
    if (m_view) {  // unless the window holding it went first
        m_view->removeEventFilter(this);
        m_filteredView = nullptr;
        delete m_view;
    }
    delete m_page;
}

QWidget* WebEngineBrowser::widget()
{
    return m_view;
}

void WebEngineBrowser::navigate(const QString& url)
{
    m_page->load(QUrl::fromUserInput(url));
}

void WebEngineBrowser::stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

std::shared_ptr<dom::Document> WebEngineBrowser::document()
{
    return m_document;
}

void WebEngineBrowser::readDocument(DocumentHandler done)
{
    // Queued with the events, so that it comes after those already under way.
    PendingEvent read;
    read.seq = ++m_nextSeq;
    read.read = std::move(done);
    m_pending.push_back(std::move(read));
    requestSnapshot(m_nextSeq, false, false);
}

void WebEngineBrowser::setNewWindowHandler(NewWindowHandler handler)
{
    m_newWindowHandler = std::move(handler);
}

void WebEngineBrowser::newWindowRequested(QWebEngineNewWindowRequest& request)
{
    // The engine wants the new window's page now.
    QWebEnginePage* page = createWindowPage(request.isUserInitiated(), request.requestedUrl());
    if (!page)
        return;
    request.openIn(page);
    const WebEngineBrowser& opened = *m_newWindows.back();
    if (opened.m_opener != Opener::Waiting)
        return;
    // Only once it shows the new window does the page see its requests.
    if (QObject* watch = opened.m_openerWatch.get()) {
        page->setUrlRequestInterceptor(static_cast<QWebEngineUrlRequestInterceptor*>(watch));
        return;
    }
    // A window without an address: its blank page has the site of the page that opened it.
    QPointer<WebEngineBrowser> self(this);
    page->runJavaScript(QStringLiteral("self.origin"), QWebEngineScript::ApplicationWorld,
                        [self, page](const QVariant& origin) {
                            if (self)
                                self->openerKnown(page, QUrl(origin.toString()));
                        });
}

QWebEnginePage* WebEngineBrowser::createWindowPage(bool byUser, const QUrl& address)
{
    if (!m_newWindowHandler)
        return nullptr;
    // The engine wants the new page now; the handler gets its browser from the event loop.
    auto browser = std::make_unique<WebEngineBrowser>(m_profile);
    browser->m_prepareNewWindows = m_prepareNewWindows;
    browser->m_isOwnSite = m_isOwnSite;
    if (m_prepareNewWindows)
        m_prepareNewWindows(*browser);
    QWebEnginePage* page = browser->m_page;
    // An address the engine loads without a request (the blank page) tells its opener otherwise.
    const bool requested = address.scheme() == QLatin1String("http")
                           || address.scheme() == QLatin1String("https");
    if (m_isOwnSite && !byUser) {
        // Held back until the site of the page that asked for it is known.
        browser->m_opener = Opener::Waiting;
        if (requested) {
            browser->m_openerWatch = std::make_unique<OpenerWatch>(this, page);
            // A load that ends before any request told its opener's site: refused.
            connect(page, &QWebEnginePage::loadFinished, this,
                    [this, page] { openerKnown(page, QUrl()); });
        }
    }
    m_newWindows.push_back(std::move(browser));
    QMetaObject::invokeMethod(this, &WebEngineBrowser::deliverNewWindows, Qt::QueuedConnection);
    return page;
}

void WebEngineBrowser::deliverNewWindows()
{
    // In the order asked for: a window waiting for its opener's site holds back those after it.
    while (!m_newWindows.empty() && m_newWindows.front()->m_opener != Opener::Waiting) {
        std::unique_ptr<WebEngineBrowser> browser = std::move(m_newWindows.front());
        m_newWindows.pop_front();
        if (browser->m_opener == Opener::Refused)
            continue;  // closed unseen, its page with it
        if (m_newWindowHandler)
            m_newWindowHandler(std::move(browser));
    }
}

void WebEngineBrowser::openerKnown(QWebEnginePage* page, const QUrl& initiator)
{
    for (const auto& browser : m_newWindows) {
        if (browser->m_page != page || browser->m_opener != Opener::Waiting)
            continue;
        browser->m_opener = m_isOwnSite && m_isOwnSite(initiator.toString()) ? Opener::Allowed
                                                                              : Opener::Refused;
        if (browser->m_opener == Opener::Refused)
            browser->stop();
    }
    deliverNewWindows();
}

bool WebEngineBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filteredView
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const bool visible = event->type() == QEvent::Show;
        QMetaObject::invokeMethod(
            this, [this, visible] { emit visibilityChanged(visible); }, Qt::QueuedConnection);
    }
    return Browser::eventFilter(watched, event);
}

// ---- Document-complete events

void WebEngineBrowser::setEventReads(EventReads reads)
{
    if (reads == m_reads)
        return;
    m_reads = reads;
    installCompleteScript();
}

void WebEngineBrowser::installCompleteScript()
{
    static const QString kName = QStringLiteral("zid-complete");
    for (const QWebEngineScript& old : m_page->scripts().find(kName))
        m_page->scripts().remove(old);
    QWebEngineScript complete;
    complete.setName(kName);
    complete.setSourceCode(
        readResource(QStringLiteral(":/zid/browser/complete.js"))
            .replace(QLatin1String("@SECRET@"), m_secret)
            .replace(QLatin1String("@SNAPSHOT@"), m_reads == EventReads::WholePage
                                                       ? m_snapshotScript
                                                       : QStringLiteral("null")));
    // Ready before the document loads, so that every load is seen as it completes: frames
    // before the documents that hold them.
    complete.setInjectionPoint(QWebEngineScript::DocumentReady);
    complete.setWorldId(QWebEngineScript::ApplicationWorld);
    complete.setRunsOnSubFrames(true);
    m_page->scripts().insert(complete);
}

void WebEngineBrowser::consoleMessage(const QString& message)
{
    if (!message.startsWith(m_secret))
        return;
    // The report, then perhaps the document's own reading on a line of its own.
    const qsizetype lineEnd = message.indexOf(QLatin1Char('\n'), m_secret.size());
    const QStringView reportText = QStringView(message).mid(
        m_secret.size(), lineEnd < 0 ? -1 : lineEnd - m_secret.size());
    const QJsonObject report = QJsonDocument::fromJson(reportText.toUtf8()).object();
    if (lineEnd >= 0 && m_reads == EventReads::WholePage) {
        if (!m_builder)
            m_builder = std::make_unique<SnapshotBuilder>();
        m_builder->keep(message, lineEnd + 1);  // shared, not copied
    }
    PendingEvent event;
    event.seq = ++m_nextSeq;
    event.url = report.value(QLatin1String("u")).toString();
    event.topLevel = report.value(QLatin1String("t")).toBool();
    m_pending.push_back(std::move(event));
    // The snapshot is taken now, so that the handler sees the page as it was at this event.
    requestSnapshot(m_nextSeq, false, m_reads == EventReads::TopAddress);
}

void WebEngineBrowser::requestSnapshot(quint64 seq, bool afresh, bool topAddress)
{
    const QLatin1String options = topAddress ? QLatin1String("({top: true})")
        : afresh                             ? QLatin1String("({all: true})")
                                             : QLatin1String("({})");
    QPointer<WebEngineBrowser> self(this);
    m_page->runJavaScript(m_snapshotScript + options, QWebEngineScript::ApplicationWorld,
                          [self, seq, topAddress](const QVariant& result) {
                              if (self)
                                  self->snapshotArrived(seq, result, topAddress);
                          });
}

void WebEngineBrowser::snapshotArrived(quint64 seq, const QVariant& result, bool topAddress)
{
    const QString json = result.typeId() == QMetaType::QString ? result.toString() : QString();
    // Once models are built on the builder's thread, every result goes that way, to keep order.
    if (!m_builder && (topAddress || json.isEmpty())) {
        snapshotBuilt(seq, json.isEmpty() ? Snapshot{} : parseSnapshot(json));
        return;
    }
    if (!m_builder)
        m_builder = std::make_unique<SnapshotBuilder>();
    m_builder->build(json, this,
                     [this, seq](Snapshot snapshot) { snapshotBuilt(seq, std::move(snapshot)); });
}

void WebEngineBrowser::snapshotBuilt(quint64 seq, Snapshot snapshot)
{
    if (snapshot.incomplete) {
        // A reading it refers to never reached us: this event reads the page afresh.
        for (PendingEvent& e : m_pending)
            if (e.seq == seq)
                e.rereading = true;
        requestSnapshot(seq, true, false);
        return;
    }
    for (PendingEvent& e : m_pending) {
        if (e.seq > seq)
            break;
        if (e.ready || (e.rereading && e.seq != seq))
            continue;
        e.ready = true;
        if (e.seq == seq && snapshot.document) {
            e.document = std::move(snapshot.document);
            e.document->setWriteSink(
                std::make_shared<PageWriteSink>(this, std::move(snapshot.documentIds)));
        }
        if (!e.document) {
            // The page moved on before it could be read, or could not be modelled: an empty
            // document that says so, never an old one.
            e.document = dom::Document::create(e.topLevel ? e.url : m_page->url().toString());
            e.document->markUnread();
        }
    }
    QMetaObject::invokeMethod(this, &WebEngineBrowser::emitReadyEvents, Qt::QueuedConnection);
}

void WebEngineBrowser::emitReadyEvents()
{
    // A handler may run a nested event loop (a modal box) in which later events arrive; each
    // event is taken off the queue before it is emitted, so the nested loop goes on in order.
    while (!m_pending.empty() && m_pending.front().ready) {
        PendingEvent e = std::move(m_pending.front());
        m_pending.pop_front();
        if (e.read) {
            e.read(std::move(e.document));
            continue;
        }
        m_document = std::move(e.document);
        emit documentComplete(e.url, e.topLevel);
    }
}

// ---- Writes and commands

void WebEngineBrowser::applyWrite(const QString& op, const dom::ElementPath& path,
                                  const QString& documentId, const QString* text)
{
    QJsonArray frames;
    for (int f : path.frames)
        frames.append(f);
    QJsonObject args{{QStringLiteral("frames"), frames},
                     {QStringLiteral("id"), documentId},
                     {QStringLiteral("index"), path.sourceIndex}};
    if (text)
        args.insert(QStringLiteral("text"), *text);
    const QString call = QStringLiteral("%1(%2, %3)")
                             .arg(m_commandsScript, jsonString(op),
                                  QString::fromUtf8(QJsonDocument(args).toJson(
                                      QJsonDocument::Compact)));
    QPointer<WebEngineBrowser> self(this);
    m_page->runJavaScript(call, QWebEngineScript::ApplicationWorld, [self](const QVariant& r) {
        if (!r.toBool() && self)
            QMetaObject::invokeMethod(
                self, [self] { emit self->writeDropped(); }, Qt::QueuedConnection);
    });
}

bool WebEngineBrowser::runCommand(const QString& op)
{
    struct State {
        bool done = false;
        bool result = false;
        QEventLoop loop;
    };
    auto state = std::make_shared<State>();
    m_page->runJavaScript(QStringLiteral("%1(%2, null)").arg(m_commandsScript, jsonString(op)),
                          QWebEngineScript::ApplicationWorld, [state](const QVariant& r) {
                              state->done = true;
                              state->result = r.toBool();
                              state->loop.quit();
                          });
    if (!state->done) {
        QTimer::singleShot(m_commandTimeoutMs, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    return state->result;
}

void WebEngineBrowser::exec(Command command)
{
    switch (command) {
    case Command::SelectAll:
        m_selectedNothing = runCommand(QStringLiteral("focusMain"));
        m_page->triggerAction(QWebEnginePage::SelectAll);
        return;
    case Command::Copy: {
        QClipboard* clipboard = QGuiApplication::clipboard();
        QEventLoop loop;
        bool changed = false;
        const auto connection = QObject::connect(clipboard, &QClipboard::dataChanged, &loop,
                                                 [&] {
                                                     changed = true;
                                                     loop.quit();
                                                 });
        QTimer::singleShot(m_commandTimeoutMs, &loop, &QEventLoop::quit);
        m_page->triggerAction(QWebEnginePage::Copy);
        if (!changed)
            loop.exec();
        QObject::disconnect(connection);
        if (!changed)
            throw dom::DomError(kCommandFailed, QStringLiteral("nothing was copied"));
        return;
    }
    case Command::ClearSelection:
        runCommand(QStringLiteral("clearSelection"));
        m_page->triggerAction(QWebEnginePage::Unselect);
        return;
    }
}

bool WebEngineBrowser::hasSelection()
{
    if (m_selectedNothing)
        return false;
    // The engine reports a new selection a little after the command, from whichever process
    // shows the frame.
    if (!m_page->hasSelection()) {
        QEventLoop loop;
        const auto connection = QObject::connect(m_page, &QWebEnginePage::selectionChanged,
                                                 &loop, [&] {
                                                     if (m_page->hasSelection())
                                                         loop.quit();
                                                 });
        QTimer::singleShot(m_commandTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(connection);
    }
    return m_page->hasSelection();
}

}  // namespace platform
