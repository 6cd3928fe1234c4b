#include "capture/SaveRequestPage.h"
#include "platform/SaveRecord.h"

#include "capture/CaptureCore.h"
#include "capture/ExchangeFiles.h"
#include "core/Steps.h"
#include "platform/Text.h"
#include "core/PortalUi.h"
#include "core/modZIDadoza.h"

#include <QColor>
#include <QUrl>

namespace capture {

namespace {

// scheme://host:port, the port spelled out; empty for an address without a host.
QString originOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443
                            : url.scheme() == QLatin1String("http") ? 80
                                                                    : -1;
    return QStringLiteral("%1://%2:%3").arg(url.scheme(), url.host()).arg(url.port(defaultPort));
}

}  // namespace

QString siteOf(const QString& address)
{
    const QUrl url(address);
    const QString origin = originOf(url);
    return origin.isEmpty() ? url.scheme() + u':' : origin;
}

bool IsDoclineAddress(const QString& address, const core::modZIDadoza& mod)
{
    const QString origin = originOf(QUrl(address));
    if (origin.isEmpty())
        return false;
    for (const QString& own : {mod.gUrlLogin, mod.gDoclineHTTP,
                               QString::fromLatin1(kDoclineTestAddress)})
        if (originOf(QUrl(own)) == origin)
            return true;
    return false;
}

bool IsDoclineDocument(const dom::Document& top, const core::modZIDadoza& mod)
{
    return IsDoclineAddress(top.url(), mod);
}

void ReportNotDocline(core::PortalUi& ui, const QString& address)
{
    ui.setTipsColor(QColor(255, 0, 0));
    const QString text = QStringLiteral("Nothing Saved: This Page Comes From ") + siteOf(address)
                         + QStringLiteral(", Not From DOCLINE.");
    ui.setTipsText(text);
    platform::recordRefused(text);
}

void reportNothingSaved(CaptureEnv& env, WalkReports& reports, SaveKind kind)
{
    QString text = QStringLiteral("Nothing Saved: No Request Data Could Be Read on This Page.");
    if (kind == skFullRequest) {
        env.ui.setToolVisible(core::Tool::SaveLocator, true);
        env.ui.setToolEnabled(core::Tool::SaveLocator, true);
        text += QStringLiteral("  Click on the 'Save Locator' Button below to force a Save.");
    }
    reports.failure(text);
}

void SaveRequestPage(CaptureEnv& env, const std::shared_ptr<dom::Document>& document, int kind,
                     const RecognitionView& recognition)
{
    if (kind < 1 || kind > 9)
        return;
    if (kind == skLDXTransfer) {
        captureLDXTransfer(env, recognition);
        return;
    }
    if (!document || !document->isHtml())
        return;
    // A page the browser could not read or model (nested too deep, gone before it was read).
    if (!document->wasRead()) {
        WalkReports reports(env.ui);
        reportNothingSaved(env, reports, static_cast<SaveKind>(kind));
        return;
    }
    const dom::Document& top = *document;
    switch (kind) {
    case skFullRequest:
    case skRequestReceipt:
    case skLDXReceipt:
        captureRequestData(env, top, static_cast<SaveKind>(kind), recognition);
        break;
    case skBriefReceipt:
        captureBriefReceipt(env, top);
        break;
    case skLendUpdate:
    case skLDXUpdate:
        captureUpdate(env, top, static_cast<SaveKind>(kind));
        break;
    case skCancel:
        captureCancel(env, top);
        break;
    default:
        break;  // 2 has no capture
    }
}

void FindMainFrame(const dom::Document& top, const std::function<Walk(dom::Frame&)>& onMainFrame,
                   const std::function<Walk(quint32 code)>& onUnreadable)
{
    const dom::FrameList frames = top.frames();
    const int count = frames.length();
    for (int i = 0; i < count; ++i) {
        dom::Frame* frame = nullptr;
        QString name;
        const quint32 code = platform::step([&] {
            frame = &frames.item(i);
            name = frame->name();
        });
        if (code != 0) {
            if (onUnreadable(code) == Walk::Stop)
                return;
            continue;
        }
        if (name.toUpper() == QLatin1String("MAINFRAME") && onMainFrame(*frame) == Walk::Stop)
            return;
    }
}

WorkingPage workingPage(const dom::Frame& mainFrame)
{
    WorkingPage page;
    std::shared_ptr<dom::Document> own;
    platform::step([&] { own = mainFrame.document(); });
    if (!own)
        return page;
    if (own->frames().length() > 0) {
        page.hasSubFrames = true;
        platform::step([&] { page.document = own->frames().item(0).document(); });
    } else {
        page.document = own;
    }
    return page;
}

dom::ElementList elementsByTag(const dom::Document* page, const QString& tag)
{
    return page ? page->all().tags(tag) : dom::ElementList();
}

void readText(const dom::ElementList& list, int index, QString& text)
{
    platform::step([&] { text = list.item(index)->innerText(); });
}

void readRowText(const dom::ElementList& tables, int table, int row, QString& text)
{
    platform::step([&] { text = tables.item(table)->rows().item(row)->innerText(); });
}

void readCellText(const dom::Element* row, int cell, QString& text)
{
    if (row)
        platform::step([&] { text = row->cells().item(cell)->innerText(); });
}

namespace {

// The text between the first character and the first "*" after it; unchanged without one.
void cutAtAsterisk(QString& candidate)
{
    const qsizetype star = candidate.indexOf(u'*', 1);
    if (star > 0)
        candidate = candidate.mid(1, star - 1);
}

}  // namespace

QString ReadRequestNumber(const dom::Document* page)
{
    const dom::ElementList tables = elementsByTag(page, QStringLiteral("TABLE"));
    QString candidate;
    readRowText(tables, 0, 0, candidate);
    cutAtAsterisk(candidate);
    if (!platform::isNumeric(candidate)) {
        readRowText(tables, 0, 1, candidate);
        cutAtAsterisk(candidate);
    }
    return candidate;
}

}  // namespace capture
