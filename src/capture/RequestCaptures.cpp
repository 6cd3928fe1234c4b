// The request-data captures: full request displays, request receipts and Loansome Doc receipts.
#include "capture/CaptureCore.h"
#include "capture/ExchangeFiles.h"
#include "platform/Text.h"
#include "core/PortalUi.h"
#include "core/modZIDadoza.h"

#include <optional>

namespace capture {

namespace {

// The LIBID after a bill-to label of the first table's text; "Bill to:" wins over the EFTS label.
std::optional<QString> billToLibid(const QString& firstTableText)
{
    static const QString labels[] = {QStringLiteral("Bill to:    "),
                                     QStringLiteral("Bill via EFTS only to:    ")};
    for (const QString& label : labels) {
        const qsizetype at = firstTableText.indexOf(label, 9);
        if (at >= 0)
            return firstTableText.mid(at + label.size(), 6);
    }
    return std::nullopt;
}

ExchangeFile chooseFile(SaveKind kind, const QString& requestNumber, bool borrowView,
                        const QString& firstTableText, const QString& ownLibid)
{
    if (!platform::isNumeric(requestNumber))
        return ExchangeFile::PartialRecs;
    if (kind == skLDXReceipt)
        return ExchangeFile::LDXData;
    // Each capture's own side, unless a page from the status screens names who is billed.
    const ExchangeFile own = kind == skFullRequest ? ExchangeFile::BorrowData
                                                   : ExchangeFile::LoanData;
    if (!borrowView)
        return own;
    const auto billTo = billToLibid(firstTableText);
    if (!billTo)
        return own;
    return *billTo == ownLibid ? ExchangeFile::BorrowData : ExchangeFile::LoanData;
}

QString reportText(SaveKind kind, bool borrowView, const QString& number, const QString& path)
{
    const QString saved = QStringLiteral("  Saved to:  ") + path;
    switch (kind) {
    case skFullRequest:
        return borrowView
                   ? QStringLiteral("Full Request Info for Requests Beginning with Number: ")
                         + number + saved
                   : QStringLiteral("Full Request Info for Outgoing Requests Beginning with "
                                    "Number: ")
                         + number + saved + kLineEnd + kPatronListNote;
    case skRequestReceipt:
        return (borrowView ? QStringLiteral("Request Info for Requests Beginning with # ")
                           : QStringLiteral("Request Info for Incoming Requests Beginning with # "))
               + number + saved;
    default:
        return QStringLiteral("LDX Request Data Beginning with # ") + number + saved;
    }
}

// Every table of the working page into one file, each between two line ends.
void saveWorkingPage(CaptureEnv& env, WalkReports& reports, const dom::Document* page,
                     SaveKind kind, const RecognitionView& recognition)
{
    const dom::ElementList tables = elementsByTag(page, QStringLiteral("TABLE"));
    const int count = tables.length();
    QString number;
    QString path;
    QString text;
    std::optional<ExchangeSave> save;
    for (int i = 0; i < count; ++i) {
        readText(tables, i, text);
        if (i == 0) {
            number = ReadRequestNumber(page);
            save.emplace(env.fs, env.mod,
                         chooseFile(kind, number, recognition.borrowView, text, env.mod.gLIBID),
                         number);
            path = save->path();
        }
        save->writeLineEnd();
        save->writeSafe(text);
        save->writeLineEnd();
    }
    if (!save) {
        // A working page that could not be read says so and offers the button that saves the
        // page's text; a readable page without tables opens no file and writes nothing, and its
        // report names no number and no path.
        if (!page)
            reportNothingSaved(env, reports, kind);
        else
            reports.show(reportText(kind, recognition.borrowView, QString(), QString()));
        return;
    }
    save->close();
    reports.save(*save, reportText(kind, recognition.borrowView, number, path));
}

// A full request page that DOCLINE will not let us read.
void reportRefusedAccess(CaptureEnv& env, WalkReports& reports, const RecognitionView& recognition)
{
    if (!recognition.transferReqNum.isEmpty()) {
        reports.show(QStringLiteral("Transfer Library for ") + recognition.transferReqNum
                     + QStringLiteral(" has been saved."));
        return;
    }
    refuseAutomaticSave(
        env,
        QStringLiteral("Full request page: access to the document is denied at the NLM server."),
        QStringLiteral("Can't Save This Item Automatically.  ") + kLineEnd
            + QStringLiteral("Access to the Document is Denied at the NLM Server.  ") + kLineEnd
            + QStringLiteral("Click on the 'Save Locator' Button below to force a Save."));
}

}  // namespace

void captureRequestData(CaptureEnv& env, const dom::Document& top, SaveKind kind,
                        const RecognitionView& recognition)
{
    WalkReports reports(env.ui);
    FindMainFrame(
        top,
        [&](dom::Frame& mainFrame) {
            const WorkingPage page = workingPage(mainFrame);
            if (page.hasSubFrames) {
                saveWorkingPage(env, reports, page.document.get(), kind, recognition);
                return Walk::Stop;
            }
            // A Loansome Doc receipt is only ever read from a sub-frame.
            if (kind != skLDXReceipt)
                saveWorkingPage(env, reports, page.document.get(), kind, recognition);
            return Walk::Continue;
        },
        [&](quint32 code) {
            if (kind == skFullRequest && code == dom::kAccessDenied) {
                reportRefusedAccess(env, reports, recognition);
                return Walk::Stop;
            }
            return Walk::Continue;
        });
}

}  // namespace capture
