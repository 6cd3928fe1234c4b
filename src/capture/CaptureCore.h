#pragma once
// What the captures share: the walk to DOCLINE's main frame, the working page, element reads
// under the skip-a-failing-step regime, the request number of a request display, and the
// reports and texts more than one capture gives.
#include "capture/SaveRequestPage.h"
#include "browser/Dom.h"
#include "platform/Text.h"

#include <QString>

#include <functional>
#include <memory>

namespace capture {

enum class Walk { Continue, Stop };

// Goes through the top-level document's frames; a frame named "MAINFRAME" in any letter case
// goes to onMainFrame, a frame whose name cannot be read to onUnreadable with the failure code.
// Either answers whether the walk goes on.
void FindMainFrame(const dom::Document& top, const std::function<Walk(dom::Frame&)>& onMainFrame,
                   const std::function<Walk(quint32 code)>& onUnreadable);

struct WorkingPage {
    std::shared_ptr<dom::Document> document;  // null when it cannot be read
    bool hasSubFrames = false;
};
// The main frame's first sub-frame's document when it has sub-frames, else its own document.
WorkingPage workingPage(const dom::Frame& mainFrame);

// The page's elements of a tag, in document order; none when there is no page.
dom::ElementList elementsByTag(const dom::Document* page, const QString& tag);

// Sets text to the element text of list[index]; a missing element leaves text as it was.
void readText(const dom::ElementList& list, int index, QString& text);
// The same for row index of a table, and for cell index of a row.
void readRowText(const dom::ElementList& tables, int table, int row, QString& text);
void readCellText(const dom::Element* row, int cell, QString& text);

QString ReadRequestNumber(const dom::Document* page);

// The note that ends a report after which the patron list may be hidden.
inline const QString kPatronListNote =
    QStringLiteral("[Click this box to restore a hidden Patron List.]");

// "Save Locator+" shown and enabled, for a page the automatic capture could not save.
void offerSaveLocator(core::PortalUi& ui);

class WalkReports;
// Nothing was saved because the page, or its working page, could not be read: said in red; a
// full request display also offers "Save Locator+", which saves the page's text.
void reportNothingSaved(CaptureEnv& env, WalkReports& reports, SaveKind kind);

// A page DOCLINE will not let us read: the refusal recorded, "Save Locator+" offered, a beep and
// the "Cannot Save Automatically" box saying boxText.
void refuseAutomaticSave(CaptureEnv& env, const QString& record, const QString& boxText);

using platform::trimBlanks;

// The captures, run by SaveRequestPage's dispatch.
void captureRequestData(CaptureEnv& env, const dom::Document& top, SaveKind kind,
                        const RecognitionView& recognition);
void captureBriefReceipt(CaptureEnv& env, const dom::Document& top);
void captureUpdate(CaptureEnv& env, const dom::Document& top, SaveKind kind);
void captureCancel(CaptureEnv& env, const dom::Document& top);
void captureLDXTransfer(CaptureEnv& env, const RecognitionView& recognition);

}  // namespace capture
