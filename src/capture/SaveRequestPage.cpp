#include "capture/SaveRequestPage.h"
#include "platform/SaveRecord.h"

#include "capture/CaptureCore.h"
#include "capture/ExchangeFiles.h"
#include "core/PortalUi.h"
#include "core/modZIDadoza.h"

#include <QUrl>

namespace capture {

namespace {

// scheme://host:port, the port spelled out; empty for an address without a host.
QString originOf(const QUrl& url)
{
    // An address with no host, such as "about:blank", has no origin and so can never be DOCLINE's.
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
    // For example, "about:blank" has no host and gives "about:".
    return origin.isEmpty() ? url.scheme() + u':' : origin;
}

bool IsDoclineAddress(const QString& address, const core::modZIDadoza& mod)
{
    const QString origin = originOf(QUrl(address));
    // Returning here keeps an empty or hostless configured address, whose origin is also empty,
    // from matching a hostless page.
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
    ui.setTipsColor(core::kTipsRed);
    const QString text = QStringLiteral("Nothing Saved: This Page Comes From ") + siteOf(address)
                         + QStringLiteral(", Not From DOCLINE.");
    ui.setTipsText(text);
    platform::recordRefused(text);
}

void SaveRequestPage(CaptureEnv& env, const std::shared_ptr<dom::Document>& document, int kind,
                     const RecognitionView& recognition)
{
    // Kinds outside 1 to 9 do nothing; 2 passes this check and reaches the default case.
    if (kind < 1 || kind > 9)
        return;
    // Runs before the document checks because this capture reads only the recognition state.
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
    // The range check above means each cast below names a listed SaveKind.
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

}  // namespace capture
