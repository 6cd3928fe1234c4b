/*
 * Wraps one pop-up browser in its own top-level window, which deletes itself on close. The
 * constructor takes ownership of the browser, puts its view inside the window, connects
 * document-complete and visibility, and routes any further new window through Open, so pop-ups of
 * pop-ups each get a new frmWB with the same address report. Sizing always goes through
 * Form_Resize, which runs on construction, on resize and on visibility changes. A completed HTML
 * page can stretch the window over the screen (full-text archive), close it (blank page) or report
 * its address.
 */
#include "portal/frmWB.h"

#include "browser/Browser.h"
#include "browser/Dom.h"
#include "core/Steps.h"
#include "platform/qt/Resizer.h"

#include <QApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QScreen>

namespace portal {

using platform::kTwipsPerPixel;

namespace {

constexpr int kClientWidthTwips = 10335;
constexpr int kClientHeightTwips = 5355;
constexpr int kBrowserMarginTwips = 100;

// Rounds to the nearest pixel, while twips() multiplies exactly, so pixels(twips(n)) gives n back.
int pixels(int twips) { return qRound(double(twips) / kTwipsPerPixel); }
int twips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace

frmWB::frmWB(std::unique_ptr<platform::Browser> browser, UrlReport report)
    : m_browser(std::move(browser)), m_report(std::move(report))
{
    // Closing deletes the window, and with it m_browser through the unique_ptr.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kPopupCaption));
    resize(pixels(kClientWidthTwips), pixels(kClientHeightTwips));
    m_view = m_browser->widget();
    // A browser may have no widget; then Form_Resize does nothing for this window.
    if (m_view) {
        m_view->setParent(this);
        m_view->move(0, 0);
    }
    // A pop-up's events look only at the top-level address and whether it is an HTML page.
    m_browser->setEventReads(platform::Browser::EventReads::TopAddress);
    connect(m_browser.get(), &platform::Browser::documentComplete, this,
            &frmWB::WebBrowser1_DocumentComplete);
    connect(m_browser.get(), &platform::Browser::visibilityChanged, this,
            &frmWB::WebBrowser1_OnVisible);
    // Each further new window becomes a separate frmWB with the same report; this window keeps no
    // reference to it.
    m_browser->setNewWindowHandler([this](std::unique_ptr<platform::Browser> popup) {
        WebBrowser1_NewWindow2(std::move(popup));
    });
    Form_Resize();
}

frmWB::~frmWB() = default;

frmWB* frmWB::Open(std::unique_ptr<platform::Browser> browser, const UrlReport& report)
{
    if (!browser)
        return nullptr;
    auto* window = new frmWB(std::move(browser), report);
    window->show();
    return window;
}

void frmWB::WebBrowser1_NewWindow2(std::unique_ptr<platform::Browser> browser)
{
    Open(std::move(browser), m_report);
}

void frmWB::Form_Resize()
{
    if (!m_view)
        return;
    // The view is sized from the outer frame (title bar and borders included), less
    // kBrowserMarginTwips in each direction, worked in twips and converted back to pixels.
    const QSize outer = frameGeometry().size();
    m_view->resize(pixels(twips(outer.width()) - kBrowserMarginTwips),
                   pixels(twips(outer.height()) - kBrowserMarginTwips));
}

void frmWB::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmWB::WebBrowser1_OnVisible(bool)
{
    Form_Resize();
}

void frmWB::closeOnceNoBoxWaits()
{
    // A box waiting in its own event loop returns there first: the window goes after it.
    if (QWidget* box = QApplication::activeModalWidget()) {
        // The check runs again on the next event-loop turn after the box is gone, because another
        // modal box may be active by then.
        connect(box, &QObject::destroyed, this,
                [this] { QTimer::singleShot(0, this, &frmWB::closeOnceNoBoxWaits); });
        return;
    }
    close();
}

void frmWB::WebBrowser1_DocumentComplete(const QString& url, bool)
{
    std::shared_ptr<dom::Document> doc;
    platform::step([&] { doc = m_browser->document(); });
    // No document, or one that is not HTML, ends the handling: no resize, no close, no report.
    if (!doc || !doc->isHtml())
        return;
    const QString top = doc->url();
    // The fragment may appear anywhere in the address and is matched case-insensitively.
    if (top.contains(QLatin1String(kFullTextArchiveFragment), Qt::CaseInsensitive)) {
        // Over the whole screen, outer size included, without maximising.
        const QRect screenArea = screen()->geometry();
        // frame is the outer size minus the client size; a client size of screen minus frame makes
        // the outer frame match the screen.
        const QSize frame = frameGeometry().size() - size();
        move(0, 0);
        resize(screenArea.width() - frame.width(), screenArea.height() - frame.height());
    }
    // A blank top-level page closes the window and reports nothing.
    if (top == QLatin1String("about:blank")) {
        closeOnceNoBoxWaits();
        return;
    }
    // The address reported is the event's url argument, not the document's address read above.
    if (m_report)
        m_report(url);
}

}  // namespace portal
