// The manual save buttons: the page text through select-all, copy and the clipboard.
#include "capture/CaptureCore.h"
#include "capture/ExchangeFiles.h"
#include "browser/Browser.h"
#include "platform/Clipboard.h"
#include "platform/SaveRecord.h"
#include "core/Steps.h"
#include "platform/Text.h"
#include "core/PortalUi.h"

#include <stdexcept>

namespace capture {

using Command = platform::Browser::Command;
using OnFailure = ExchangeSave::OnFailure;

namespace {

// A brief request page whose request number runs to the end of its line.
struct NoBlankAfterNumber : std::runtime_error {
    NoBlankAfterNumber() : std::runtime_error("no blank after the request number") {}
};

QString beforeFirstBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        throw NoBlankAfterNumber();
    return text.left(blank);
}

struct BriefNumber {
    QString number;
    bool result = false;
};

// The request number of a brief request page: the first line that begins with "Result:" or
// with four numeric characters; lines after the last line end are not examined.
BriefNumber findBriefNumber(const QString& pageText)
{
    const QStringList pieces = pageText.split(kLineEnd);
    BriefNumber found;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        if (pieces.at(i).isEmpty())
            continue;
        const QString piece = trimBlanks(pieces.at(i));
        found.number = piece;
        if (piece.startsWith(QLatin1String("Result:"))) {
            found.number = beforeFirstBlank(trimBlanks(piece.mid(7)));
            found.result = true;
            return found;
        }
        if (platform::isNumeric(piece.left(4))) {
            found.number = beforeFirstBlank(piece);
            return found;
        }
    }
    return found;
}

// The button's own failure message; a file that failed adds its path and reason, in red.
void reportButtonFailure(core::PortalUi& ui, const QString& message,
                         const platform::FileError* fileError)
{
    if (!fileError) {
        ui.setTipsText(message);
        return;
    }
    ui.setTipsColor(core::kTipsRed);
    ui.setTipsText(message + kLineEnd + saveFailureText(fileError->path(), fileError->reason()));
}

template <class F>
void runButton(core::PortalUi& ui, const QString& failureMessage, F&& handler)
{
    try {
        handler();
    } catch (const platform::FileError& e) {
        reportButtonFailure(ui, failureMessage, &e);
    } catch (const std::exception& e) {
        // A file's failure is recorded by its save; this one came before any file.
        platform::recordNotSaved(QStringLiteral("manual save"), QString::fromStdString(e.what()));
        reportButtonFailure(ui, failureMessage, nullptr);
    }
}

void saveBriefPage(CaptureEnv& env, const QString& pageText)
{
    const BriefNumber brief = findBriefNumber(pageText);
    const bool numeric = !fileRequestNumber(brief.number).isEmpty();
    ExchangeSave save(env.fs, env.mod,
                      numeric ? ExchangeFile::BriefReceipt : ExchangeFile::BriefNoNumber,
                      numeric ? brief.number : QString(), OnFailure::Stop);
    save.writeSafe(pageText);
    save.close();
    env.ui.setTipsText(
        QStringLiteral("Brief Request Info Saved to File:  ") + save.path() + kLineEnd
        + (brief.result
               ? QStringLiteral("Click on the Request Number below to save the complete data set.")
               : QStringLiteral("Click on the 'Full Display' Button below to save the complete "
                                "data set.")));
    if (env.addRoutedPatrons)
        env.addRoutedPatrons(pageText);
}

// An outgoing full request display: "*", the request number, "*", and "BORROW" in its head.
bool isOutgoingDisplay(const QString& head)
{
    return head.startsWith(u'*') && platform::isNumeric(head.mid(1, 4))
           && head.contains(QLatin1String("BORROW"), Qt::CaseInsensitive);
}

void saveOutgoingDisplay(CaptureEnv& env, const QString& head, const QString& pageText)
{
    const qsizetype star = head.indexOf(u'*', 1);
    if (star < 0)
        throw std::runtime_error("no second asterisk");
    const QString number = head.mid(1, star - 1);
    ExchangeSave save(env.fs, env.mod,
                      platform::isNumeric(number) ? ExchangeFile::BorrowData
                                                  : ExchangeFile::PartialRecs,
                      number, OnFailure::Stop);
    save.writeLineEnd();
    save.writeSafe(pageText);
    save.writeLineEnd();
    save.close();
    env.ui.setTipsText(
        QStringLiteral("Full Request Info for Outgoing Requests Beginning with Number: ") + number
        + QStringLiteral("  Saved to:  ") + save.path() + kLineEnd
        + kPatronListNote);
    env.ui.setToolVisible(core::Tool::SaveLocator, false);
}

// The manual saves take DOCLINE's own pages only, judged by the top-level document: frames of
// other sites inside a DOCLINE page (Locator+) are still copied with it.
bool refusedNotDocline(CaptureEnv& env, platform::Browser& browser)
{
    std::shared_ptr<dom::Document> top;
    platform::step([&] { top = browser.document(); });
    // The blank page holds nothing to copy, and names no site.
    if (!top || top->url() == QLatin1String("about:blank") || IsDoclineDocument(*top, env.mod))
        return false;
    ReportNotDocline(env.ui, top->url());
    return true;
}

}  // namespace

QString CopyPageText(platform::Browser& browser, platform::Clipboard& clipboard)
{
    browser.exec(Command::SelectAll);
    clipboard.clear();
    // A page without text copies nothing: there is no copy to wait for.
    if (!browser.hasSelection())
        return QString();
    browser.exec(Command::Copy);
    // Only the engine's copy counts, not what another program puts on the emptied clipboard.
    const std::optional<QString> text = clipboard.waitForOwnText();
    if (!text)
        throw std::runtime_error("the page's text never reached the clipboard");
    return *text;
}

void SaveCancelClicked(CaptureEnv& env, platform::Browser& browser, platform::Clipboard& clipboard)
{
    if (refusedNotDocline(env, browser))
        return;
    runButton(env.ui,
              QStringLiteral("There was an error while trying to save this Page to Cancel.txt.  "
                             "You may need to update this request manually to Not Filled."),
              [&] {
                  const QString pageText = CopyPageText(browser, clipboard);
                  if (pageText.left(40).contains(QLatin1String("DOCLINE Requests Updated"),
                                                 Qt::CaseInsensitive)) {
                      // Unchanged, in one piece: a text the code page cannot hold is a failure.
                      ExchangeSave save(env.fs, env.mod, ExchangeFile::Cancel, QString(),
                                        OnFailure::Stop);
                      save.write(pageText);
                      save.writeLineEnd();
                      save.close();
                      env.ui.setTipsText(
                          QStringLiteral("Cancel Has Been Recorded For Items on This Page!"));
                  }
                  browser.exec(Command::ClearSelection);
              });
}

void SaveLocatorClicked(CaptureEnv& env, platform::Browser& browser, platform::Clipboard& clipboard)
{
    if (refusedNotDocline(env, browser))
        return;
    runButton(env.ui,
              QStringLiteral("There was an error while trying to save this Page.  "
                             "You may need to enter data for this request manually in Solvenna."),
              [&] {
                  const QString pageText = CopyPageText(browser, clipboard);
                  const QString head = pageText.left(50);
                  if (head.contains(QLatin1String("DOCLINE Request - "), Qt::CaseInsensitive)) {
                      saveBriefPage(env, pageText);
                  } else {
                      // The engine starts the text of a page that opens with a table with
                      // a line end.
                      qsizetype start = 0;
                      while (start < head.size()
                             && (head.at(start) == u'\r' || head.at(start) == u'\n'))
                          ++start;
                      const QString trimmed = trimBlanks(head.mid(start));
                      if (isOutgoingDisplay(trimmed))
                          saveOutgoingDisplay(env, trimmed, pageText);
                  }
                  browser.exec(Command::ClearSelection);
              });
}

}  // namespace capture
