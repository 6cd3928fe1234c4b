/*
 * Walks a top-level document's frames to DOCLINE's main frame, picks the document to read inside
 * it, and reads element text through platform::step, so a failing DOM call leaves its target
 * unchanged instead of ending the capture. ReadRequestNumber builds on these reads, and
 * offerSaveLocator, reportNothingSaved and refuseAutomaticSave are the shared ways a capture tells
 * the user nothing was saved.
 */
#include "capture/CaptureCore.h"

#include "capture/ExchangeFiles.h"
#include "platform/Dialogs.h"
#include "platform/SaveRecord.h"
#include "core/Steps.h"
#include "core/PortalUi.h"

namespace capture {

void FindMainFrame(const dom::Document& top, const std::function<Walk(dom::Frame&)>& onMainFrame,
                   const std::function<Walk(quint32 code)>& onUnreadable)
{
    const dom::FrameList frames = top.frames();
    const int count = frames.length();
    for (int i = 0; i < count; ++i) {
        dom::Frame* frame = nullptr;
        QString name;
        // The frame lookup and its name read share one step; a non-zero code means either failed.
        const quint32 code = platform::step([&] {
            frame = &frames.item(i);
            name = frame->name();
        });
        if (code != 0) {
            if (onUnreadable(code) == Walk::Stop)
                return;
            continue;
        }
        // Matched upper-cased, so "mainFrame" qualifies; frames with other names are skipped
        // without a call.
        if (name.toUpper() == QLatin1String("MAINFRAME") && onMainFrame(*frame) == Walk::Stop)
            return;
    }
}

WorkingPage workingPage(const dom::Frame& mainFrame)
{
    WorkingPage page;
    std::shared_ptr<dom::Document> own;
    // An unreadable document gives a page with a null document and hasSubFrames false.
    platform::step([&] { own = mainFrame.document(); });
    if (!own)
        return page;
    if (own->frames().length() > 0) {
        page.hasSubFrames = true;
        // If the sub-frame's document can't be read, hasSubFrames stays true with a null document,
        // which callers such as captureCancel check first.
        platform::step([&] { page.document = own->frames().item(0).document(); });
    } else {
        page.document = own;
    }
    return page;
}

dom::ElementList elementsByTag(const dom::Document* page, const QString& tag)
{
    // No page gives an empty list, so every later item read fails inside its step.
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
    // The search starts after the first character, so "*12345*" becomes "12345" and "12345" stays
    // as it is.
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
        // Row 1 is returned even when it is not numeric; if it can't be read, the cut text of row
        // 0 stays.
        readRowText(tables, 0, 1, candidate);
        cutAtAsterisk(candidate);
    }
    return candidate;
}

void offerSaveLocator(core::PortalUi& ui)
{
    core::showAndEnable(ui, core::Tool::SaveLocator);
}

void reportNothingSaved(CaptureEnv& env, WalkReports& reports, SaveKind kind)
{
    QString text = QStringLiteral("Nothing Saved: No Request Data Could Be Read on This Page.");
    // Only a full request display also offers the forced save.
    if (kind == skFullRequest) {
        offerSaveLocator(env.ui);
        text += QStringLiteral("  Click on the 'Save Locator' Button below to force a Save.");
    }
    reports.failure(text);
}

void refuseAutomaticSave(CaptureEnv& env, const QString& record, const QString& boxText)
{
    platform::recordRefused(record);
    offerSaveLocator(env.ui);
    env.dialogs.beep();
    env.dialogs.messageBox(boxText, platform::Dialogs::Icon::Critical,
                           platform::Dialogs::Buttons::Ok,
                           QStringLiteral("Cannot Save Automatically"));
}

}  // namespace capture
