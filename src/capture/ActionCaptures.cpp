// The captures that record an action on requests, or a request's brief data: brief receipts,
// lending and Loansome Doc updates, cancels and Loansome Doc transfers.
#include "capture/CaptureCore.h"
#include "capture/ExchangeFiles.h"
#include "platform/Dialogs.h"
#include "platform/SaveRecord.h"
#include "core/Steps.h"
#include "platform/Text.h"
#include "core/PortalUi.h"
#include "core/modZIDadoza.h"

#include <QDate>
#include <QLocale>

namespace capture {

namespace {

const QString kTable = QStringLiteral("TABLE");
const QString kDiv = QStringLiteral("DIV");

// The tips text after an action save, e.g. lead "LDX Action Saved For Items Beginning With:  ",
// number "12345" and path P give that lead, "12345...  to Action File:  " and P.
QString actionReport(const QString& lead, const QString& number, const QString& path)
{
    return lead + number + QStringLiteral("...  to Action File:  ") + path;
}

// The first row of the table whose taken text is numeric; the "Request Number" label hands
// over to the row's second cell where the caller asks for it.
QString firstNumericRow(const dom::ElementList& tables, bool labelRule)
{
    // A page without a first table makes the step fail, leaving rows empty, so the loop never runs
    // and the answer is empty.
    dom::ElementList rows;
    platform::step([&] { rows = tables.item(0)->rows(); });
    // Shared by all rows: a row whose cell can't be read keeps the previous row's text, which was
    // not numeric or the loop would already have returned.
    QString taken;
    for (dom::Element* row : rows) {
        readCellText(row, 0, taken);
        // With labelRule, a row "Request Number | 12345" is judged by its second cell and gives
        // "12345"; without it, that row is passed over as non-numeric.
        if (labelRule && taken.startsWith(QLatin1String("Request Number")))
            readCellText(row, 1, taken);
        if (platform::isNumeric(taken))
            return taken;
    }
    // No numeric row: the callers then decide by whether the table had any text at all.
    return QString();
}

// Closed before the report, so that a failure at close is known when reports.save chooses between
// the failure text and the action report.
void showActionSave(WalkReports& reports, ExchangeSave& save, const QString& lead,
                    const QString& number)
{
    save.close();
    reports.save(save, actionReport(lead, number, save.path()));
}

const QString kCancelLead = QStringLiteral("Cancel Recorded For Items Beginning With:  ");

// The table layout of a cancel confirmation; answers whether the walk goes on.
Walk cancelTable(CaptureEnv& env, WalkReports& reports, const dom::Document* page)
{
    const dom::ElementList tables = elementsByTag(page, kTable);
    QString tableText;
    readText(tables, 0, tableText);
    // Cancel tables are read without the "Request Number" label rule.
    const QString number = firstNumericRow(tables, false);
    if (!number.isEmpty()) {
        ExchangeSave save(env.fs, env.mod, ExchangeFile::Cancel, number);
        save.write(tableText);
        save.writeLineEnd();
        showActionSave(reports, save, kCancelLead, number);
        return Walk::Stop;
    }
    // An empty table text (no table, or one that can't be read) ends the walk; a table with text
    // but no number lets the walk try the next main frame.
    return tableText.isEmpty() ? Walk::Stop : Walk::Continue;
}

// The date of a cancel list's header, as "Aug 18, 2010": the month's abbreviation in the
// user's language when Cancel.txt can hold it, else in English, so that the record is written.
QString cancelDate(const QDate& date)
{
    // In a language whose short month name code page 1252 can't hold, the C locale's English
    // abbreviation, such as "Aug", takes its place.
    QString month = QLocale().monthName(date.month(), QLocale::ShortFormat);
    if (!platform::encodeCp1252(month))
        month = QLocale::c().monthName(date.month(), QLocale::ShortFormat);
    return month + u' ' + QString::number(date.day()) + QStringLiteral(", ")
           + QString::number(date.year());
}

// The list layout: every third descendant of the list element, from the third on.
void cancelList(CaptureEnv& env, WalkReports& reports, const dom::Document* page)
{
    dom::ElementList items;
    // Any missing link in this chain (no DIV, no third descendant) fails the step and leaves items
    // empty, so the check below returns without saving.
    platform::step([&] { items = elementsByTag(page, kDiv).item(0)->all().item(2)->all(); });
    QString first;
    // Position 2 holds the first request number; it names the list in the save's record and
    // report.
    readText(items, 2, first);
    if (!platform::isNumeric(first))
        return;

    // env.today, when set, supplies the date in place of the clock.
    const QString date = cancelDate(env.today ? env.today() : QDate::currentDate());
    QString list = QStringLiteral("DOCLINE Requests Updated - ") + date + kLineEnd
                   + QStringLiteral("Request Number Action ") + kLineEnd;
    QString previous;
    QString item;
    // Positions 2, 5, 8 and on, one item every third descendant.
    for (int at = 2;; at += 3) {
        // A position without an element leaves the item as it was, which ends the walk.
        readText(items, at, item);
        // A repeated text ends the list, and so does an unreadable position, since it leaves item
        // unchanged.
        if (item == previous)
            break;
        // An item is listed before it is checked, so the first non-numeric item becomes the list's
        // last line, e.g. "111", "222", "Done" give three " Canceled" lines.
        list += item + QStringLiteral(" Canceled") + kLineEnd;
        previous = item;
        if (!platform::isNumeric(item))
            break;
    }

    // Cancel.txt has a fixed name; the first number goes only into the save's record and the
    // report.
    ExchangeSave save(env.fs, env.mod, ExchangeFile::Cancel, first);
    save.write(list);
    save.writeLineEnd();
    showActionSave(reports, save, kCancelLead, first);
}

// Shown for each frame whose name can't be read while walking a brief request page.
void refusedBriefFrame(CaptureEnv& env)
{
    refuseAutomaticSave(
        env,
        QStringLiteral("Brief request page: access to the document is denied at the NLM server."),
        QStringLiteral("Can't Save This Page Automatically.  ") + kLineEnd
            + QStringLiteral("Access to the Document is Denied at the NLM Server.  ") + kLineEnd
            + QStringLiteral("Click on the Full Display (or Request Number) to Display that Full "
                             "Info Page, but first,")
            + kLineEnd
            + QStringLiteral("Click on the 'Save Locator' Button below to force a Save on this "
                             "page as well."));
}

}  // namespace

void captureUpdate(CaptureEnv& env, const dom::Document& top, SaveKind kind)
{
    // Picks LendUpdt.txt in the loan folder, else LDXUpdt.txt in the borrow folder.
    const bool lending = kind == skLendUpdate;
    WalkReports reports(env.ui);
    FindMainFrame(
        top,
        [&](dom::Frame& mainFrame) {
            const WorkingPage page = workingPage(mainFrame);
            const dom::ElementList tables = elementsByTag(page.document.get(), kTable);
            QString tableText;
            readText(tables, 0, tableText);
            // Unlike a cancel, a "Request Number" label row is read from its second cell.
            const QString number = firstNumericRow(tables, true);
            if (!number.isEmpty()) {
                // One piece, nothing added: the next save follows on its last character.
                ExchangeSave save(env.fs, env.mod,
                                  lending ? ExchangeFile::LendUpdate : ExchangeFile::LDXUpdate,
                                  number);
                save.write(tableText);
                showActionSave(reports, save,
                               lending
                                   ? QStringLiteral("Lend Update Action Saved For Items Beginning "
                                                    "With:  ")
                                   : QStringLiteral("LDX Action Saved For Items Beginning With:  "),
                               number);
                return Walk::Stop;
            }
            // Same rule as cancelTable: only a table with text but no number lets the walk go on.
            return tableText.isEmpty() ? Walk::Stop : Walk::Continue;
        },
        [](quint32) { return Walk::Continue; });
}

void captureCancel(CaptureEnv& env, const dom::Document& top)
{
    WalkReports reports(env.ui);
    FindMainFrame(
        top,
        [&](dom::Frame& mainFrame) {
            const WorkingPage page = workingPage(mainFrame);
            // A main frame that cannot be read ends the capture, as an unreadable table does.
            if (!page.document)
                return Walk::Stop;
            // Sub-frames mean the table layout, whose answer decides the walk; otherwise the list
            // layout is read.
            if (page.hasSubFrames)
                return cancelTable(env, reports, page.document.get());
            cancelList(env, reports, page.document.get());
            // The list layout never stops the walk, so each later main frame is read as well.
            return Walk::Continue;
        },
        [](quint32) { return Walk::Continue; });
}

void captureBriefReceipt(CaptureEnv& env, const dom::Document& top)
{
    WalkReports reports(env.ui);
    FindMainFrame(
        top,
        [&](dom::Frame& mainFrame) {
            const WorkingPage page = workingPage(mainFrame);
            // A main frame without sub-frames holds no receipt; the walk moves on.
            if (!page.hasSubFrames)
                return Walk::Continue;
            const dom::Document* doc = page.document.get();
            const dom::ElementList divs = elementsByTag(doc, kDiv);
            QString receipt;
            readText(divs, 0, receipt);
            // A receipt whose first division begins " Resubmit" ends the walk with nothing saved.
            if (receipt.startsWith(QLatin1String(" Resubmit")))
                return Walk::Stop;

            QString candidate;
            // The request number is sought in the third division's second descendant, then in rows
            // 3 and 4 of the first table while it is still blank.
            platform::step([&] { candidate = divs.item(2)->all().item(1)->innerText(); });
            const dom::ElementList tables = elementsByTag(doc, kTable);
            if (trimBlanks(candidate).isEmpty())
                readRowText(tables, 0, 3, candidate);
            if (trimBlanks(candidate).isEmpty())
                readRowText(tables, 0, 4, candidate);

            bool result = false;
            // "Result:" is seven characters; its presence also picks which follow-up hint the
            // report gives.
            if (candidate.startsWith(QLatin1String("Result:"))) {
                candidate.remove(0, 7);
                result = true;
            }
            // Only the text before the first blank is kept, e.g. "Result:12345 Filled" becomes
            // "12345".
            const qsizetype blank = candidate.indexOf(u' ');
            if (blank >= 0)
                candidate.truncate(blank);

            // The number names the receipt file, "<number>.txt" in the borrow folder, replaced on
            // each save; a number that can't name a file saves nothing here.
            if (!fileRequestNumber(candidate).isEmpty()) {
                ExchangeSave save(env.fs, env.mod, ExchangeFile::BriefReceipt, candidate);
                // Lines code page 1252 can't hold are reduced by CleanText rather than failing the
                // save.
                save.writeSafe(receipt);
                save.close();
                reports.save(save,
                           QStringLiteral("Brief Request Info Saved to File:  ") + save.path()
                               + kLineEnd
                               + (result ? QStringLiteral("Click on the Request Number below to "
                                                          "save the complete data set.")
                                         : QStringLiteral("Click on the 'Full Display' Button "
                                                          "below to save the complete data "
                                                          "set.")
                                               + kPatronListNote));
                // The patron list does not depend on the exchange file.
                if (env.addRoutedPatrons)
                    platform::step([&] { env.addRoutedPatrons(receipt); });
                return Walk::Stop;
            }
            // A page whose number reads "No" gets the red warning and a beep, and the walk goes
            // on.
            if (candidate == QLatin1String("No")) {
                platform::recordRefused(QStringLiteral("Brief request page without a request "
                                                       "number: no save here."));
                env.ui.setTipsColor(core::kTipsRed);
                env.ui.setTipsText(QStringLiteral(
                    "No save here.  BE SURE ALWAYS TO DISPLAY THE FULL REQUEST BY CLICKING "
                    "REQUEST NUMBERS OR FULL DISPLAY BUTTON!"));
                env.dialogs.beep();
            }
            return Walk::Continue;
        },
        [&](quint32) {
            refusedBriefFrame(env);
            return Walk::Continue;
        });
}

void captureLDXTransfer(CaptureEnv& env, const RecognitionView& recognition)
{
    const QString number = recognition.transferReqNum;
    // Without a request number from recognition nothing is asked or saved.
    if (number.isEmpty())
        return;
    env.ui.setTipsText(QStringLiteral("We can't access this page directly but we have all the "
                                      "data for request number ")
                       + number
                       + QStringLiteral(" already on file.  We just need the Routed-To LIBID."));
    // The answer is upper-cased and cut to six characters; "abc1234567" becomes "ABC123".
    const QString libid = env.dialogs
                              .inputBox(QStringLiteral("Enter the Routed-To LIBID: "),
                                        QStringLiteral("Loansome Doc Transfer Library"),
                                        QString(), 3240, 5400, false)
                              .toUpper()
                              .left(6);
    // OnFailure::Stop makes a failed open or write throw here, so the failure is reported in red
    // and the success tip is skipped.
    try {
        ExchangeSave save(env.fs, env.mod, ExchangeFile::LDXTransfer, number,
                          ExchangeSave::OnFailure::Stop);
        // The record starts with a line end, so each transfer begins a line of its own after the
        // previous one.
        save.write(kLineEnd + number + QStringLiteral(" Sent To:") + libid);
        save.close();
    } catch (const platform::FileError& e) {
        // The path is built again because the save is out of scope in the handler.
        reportSaveFailure(env.ui, exchangePath(env.mod, ExchangeFile::LDXTransfer), e.reason());
        return;
    }
    env.ui.setTipsText(QStringLiteral("Transfer Library Saved to File:  ")
                       + exchangePath(env.mod, ExchangeFile::LDXTransfer) + QStringLiteral("."));
}

}  // namespace capture
