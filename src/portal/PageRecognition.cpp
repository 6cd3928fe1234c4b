/*
 * Recognises each completed browser document by its address and reacts through a fixed, ordered
 * table of rules. DocumentComplete fetches the current top-level document and first runs any
 * capture left pending by a modal box. It then walks kRules, whose tests and actions see the
 * handler through a short-lived RecognitionEvent. Actions set the tool buttons and guidance on
 * PortalUi, update RecognitionState, fill the log-on form once and request captures through
 * runCapture, which passes on only DOCLINE documents. The state persists between events, so a
 * later page's rule, such as the status receipt, chooses its capture kind from flags set by
 * earlier pages.
 */
#include "portal/PageRecognition.h"

#include "platform/Dialogs.h"
#include "browser/Dom.h"
#include "core/Steps.h"
#include "portal/PageTools.h"
#include "core/PortalUi.h"
#include "core/modZIDadoza.h"

#include <QColor>
#include <QUrl>

namespace portal {

QString testServiceLoginAddress()
{
    static const QString address =
        QLatin1String(kDoclineTestAddress) + QLatin1String("/docline/demo/index.cfm");
    return address;
}

QString testServiceHomeAddress()
{
    static const QString address = QLatin1String(kDoclineTestAddress)
                                   + QLatin1String("/docline/demo/home/home_side_bar.cfm");
    return address;
}

// One event of the handler: the completed address, the working (top-level) document and the
// window it acts on.
struct RecognitionEvent {
    // All three members are references into the caller's handler and arguments, so an event is
    // valid only during the DocumentComplete call that builds it.
    PageRecognition& r;
    const QString& url;
    const std::shared_ptr<dom::Document>& doc;

    RecognitionState& state() const { return r.m_state; }
    core::modZIDadoza& mod() const { return r.m_mod; }
    core::PortalUi& ui() const { return r.m_ui; }

    // url holds text from character `from` (counting from 1).
    bool holds(QStringView text, int from = 10,
               Qt::CaseSensitivity cs = Qt::CaseInsensitive) const
    {
        return url.indexOf(text, from - 1, cs) >= 0;
    }
    // The same for a page-address entry. An empty entry would be found in nearly every address,
    // so it matches none.
    bool holdsEntry(const QString& entry, int from = 10,
                    Qt::CaseSensitivity cs = Qt::CaseInsensitive) const
    {
        return !entry.isEmpty() && holds(entry, from, cs);
    }
    // An exact, case-sensitive match of the whole address; an empty address, such as an unset
    // module entry, matches nothing.
    bool is(const QString& address) const { return !address.isEmpty() && url == address; }

    void showAddress() const { ui().setCurrentUrlText(url); }
    void clearTransferNumber() const { state().m_sTransferReqNum.clear(); }
    void tips(const QString& text) const { ui().setTipsText(text); }
    void red() const { ui().setTipsColor(core::kTipsRed); }
    void black() const { ui().setTipsColor(QColor(0, 0, 0)); }
    void showFillTools() const { ShowFillTools(ui(), mod()); }
    void hidePageTools() const { HidePageTools(ui()); }
    void hide(core::Tool tool) const { ui().setToolVisible(tool, false); }
    void show(core::Tool tool) const { ui().setToolVisible(tool, true); }
    void hideFillTools() const
    {
        hideAndDisable(ui(), core::Tool::NNADate);
        hideAndDisable(ui(), core::Tool::RP);
        hideAndDisable(ui(), core::Tool::PatronList);
    }

    // Capture K: the kind is held while the capture runs (a nested event may pick it up), and
    // cleared whether or not the capture failed.
    void capture(int kind) const
    {
        // DocumentComplete checks this value before its rules, so a top-level document that
        // completes while the capture sits in a modal box is captured as this kind.
        state().m_SaveKind = static_cast<qint16>(kind);
        r.runCapture(doc, kind);
        state().m_SaveKind = core::skNone;
    }

    void logOn(const QString& address) const;
    void statusPage() const;
};

namespace {

using E = RecognitionEvent;
constexpr auto kCaseSensitive = Qt::CaseSensitive;

// Guidance texts.
const QString kIE4Notice = QStringLiteral(
    "IE4 Users Must Enter Username and Password Here.   It Can't Be Done Automatically As In IE5.");
const QString kLDXReceiptText = QStringLiteral("LDX Info Will Be Saved in Folder DIVizera.");
const QString kRequestReceiptText = QStringLiteral("Request Info Will Be Saved in Folder ZUVudo.");
const QString kCancelWarning1 = QStringLiteral(
    "If this is a CANCEL then be aware that IE 5.5 and greater doesn't seem to capture the CANCEL "
    "page.  Use the 'Save Cancel' button below if you don't see a notice here that '...has been "
    "saved to Cancel.txt....");
const QString kCancelWarning2 = QStringLiteral(
    "If this is a CANCEL of a Borrow Item then be aware that IE 5.5 and greater doesn't seem to "
    "capture the CANCEL page.  Use the 'Save Cancel' button below if you don't see a notice here "
    "that '...has been saved to Cancel.txt....");
const QString kPrintHint =
    QStringLiteral("\r\nRight-Click This Page, Then Select Print to Print a Copy.");
const QString kTransferText = QStringLiteral(
    "Because we can't automatically populate the LD Transfer Form, right-click the NNA Date "
    "Button, etc., to copy and paste data into the correct fields.");
const QString kBuildTransactionText = QStringLiteral(
    "If this request was made by entering the NLM UI in Unique Key, it can be saved "
    "AUTOMATICALLY in ZIDadoza.  But a Manual or Locator+ request may need a click of the 'Save "
    "Locator+' Button to save it.  Either way, click on Request# for Full Display.");
const QString kLocatorText = QStringLiteral(
    "To save this item automatically in ZIDadoza, first find the Monograph/Item you want.  Then "
    "click down to the Details Display, and select and copy the NLM UI.  Click back to Unique Key "
    "below, and Paste (or use the 'Save Locator+' button at the end of the transaction).");
const QString kForcedLoadText = QStringLiteral(
    "If This is a Locator+ UI, Paste It Into the Box on the Lower Right and Click Search.  "
    "Otherwise, Paste or Enter UI Below.");
const QString kUniqueKeyText =
    QStringLiteral("Paste or Enter PubMed, MEDLINE or Locator+ UI Below.");
const QString kRequestEntryText = QStringLiteral(
    "Enter Necessary Bib or Routing Information Below.   \r\n"
    "Click Once Anywhere On the Patron List Here   ---->   \r\n"
    "Then Type In the Few Letters in Patron Name to Skip Down The List.    Double-Click on Patron "
    "To Select");
const QString kHomeText = QStringLiteral(
    "Use DOCLINE Menu Items To Navigate Through System.  And To Log Out.  Check Here For Notes "
    "And File Save Activity.");

const QString kPasswordPrompt = QStringLiteral("Enter DOCLINE Password: ");
const QString kPasswordTitle = QStringLiteral("DOCLINE Password (No Automatic Entry)");
constexpr int kPasswordLeftTwips = 3240;
constexpr int kPasswordTopTwips = 5400;

// Shared by rules 23 and 24: entering a request form drops any pending transfer number and shows
// the fill tools with black guidance.
void requestEntry(const E& e)
{
    e.clearTransferNumber();
    e.showFillTools();
    hideAndDisable(e.ui(), core::Tool::SaveLocator);
    e.hide(core::Tool::SaveCancel);
    e.showAddress();
    e.tips(kRequestEntryText);
    e.black();
}

// One row of the table. Its tests and actions are capture-free lambdas converted to function
// pointers, which lets the table be a constant array.
struct Rule {
    bool (*test)(const E&);
    void (*act)(const E&);
    bool goesOn;  // rules 1 to 3 let the testing go on
    // A rule that may capture: it runs only for DOCLINE's own documents. Another site's frame
    // at such an address shows its address and nothing more, or it would capture the DOCLINE
    // page around it once for every load of its own.
    bool captures = false;
};

// The rules in their order: from rule 4 on, the first that matches ends the event.
const Rule kRules[] = {
    // 1
    {[](const E& e) { return e.holds(u"requests/borrow/wait."); },
     [](const E& e) { e.showFillTools(); }, true},
    // 2
    {[](const E& e) { return e.holds(u"requests/borrow/locatorplus"); },
     [](const E& e) {
         // Rule 2 keeps the fill tools on for Locator+ pages and, like rules 1 and 3, lets the
         // later rules test the same address.
         e.showFillTools();
         e.hide(core::Tool::SaveCancel);
     },
     true},
    // 3
    {[](const E& e) { return e.holds(u"/requests/lend/lendFrame"); },
     [](const E& e) { e.hidePageTools(); }, true},
    // 4: the automatic log-on
    {[](const E& e) {
         // Matches only while m_bLoginDone is false; after logOn sets it, later visits to either
         // log-on address fall through to the later rules, at the latest rule 27.
         return (e.is(e.mod().gUrlLogin) || e.is(testServiceLoginAddress()))
                && !e.state().m_bLoginDone;
     },
     [](const E& e) { e.logOn(e.url); }, false},
    // 5: Loansome Doc receipt
    {[](const E& e) {
         // holdsEntry stops an empty gUrlReceiptLD from matching every address, which leaves the
         // fixed receipt path as the test.
         return e.holdsEntry(e.mod().gUrlReceiptLD) || e.holds(u"/receipt.cfm?Program=LD");
     },
     [](const E& e) {
         e.clearTransferNumber();
         e.showAddress();
         e.state().m_bBorrowView = false;
         e.hidePageTools();
         e.tips(kLDXReceiptText);
         e.capture(core::skLDXReceipt);
     },
     false, true},
    // 6: Loansome Doc status receipt
    {[](const E& e) { return e.holds(u"status.cfm?Type=receipt&Program=LD"); },
     [](const E& e) {
         e.showAddress();
         e.clearTransferNumber();
         e.hidePageTools();
         e.tips(kLDXReceiptText);
         e.capture(core::skLDXReceipt);
     },
     false, true},
    // 7: request receipt
    {[](const E& e) {
         return e.holdsEntry(e.mod().gUrlReceiptDoc) || e.holds(u"/receipt.cfm?Program=Doc");
     },
     [](const E& e) {
         e.showAddress();
         e.state().m_bBorrowView = false;
         e.clearTransferNumber();
         e.hidePageTools();
         e.tips(kRequestReceiptText);
         e.capture(core::skRequestReceipt);
     },
     false, true},
    // 8: status frame of a request
    {[](const E& e) { return e.holds(u"statusFrame.cfm?DOCID="); },
     [](const E& e) {
         // view() passes this flag to the captures: the request page came from the status screens.
         e.state().m_bBorrowView = true;
         e.showAddress();
         e.clearTransferNumber();
     },
     false},
    // 9: status search by date
    {[](const E& e) { return e.holds(u"status.cfm?Type=search&filter1=d&"); },
     [](const E& e) {
         e.showAddress();
         // "&filter2=b" marks a borrowing search; the flag set here later makes rule 11 capture a
         // full request.
         if (e.holds(u"&filter2=b")) {
             e.state().m_bBorrowSearch = true;
             // The Save Cancel button and the red warning appear only with gIE55Plus; otherwise
             // only the flag changes.
             if (e.mod().gIE55Plus) {
                 e.show(core::Tool::SaveCancel);
                 e.red();
                 e.tips(kCancelWarning1);
             }
         } else {
             e.state().m_bBorrowSearch = false;
             e.hide(core::Tool::SaveCancel);
         }
     },
     false},
    // 10: status search by request number
    {[](const E& e) { return e.holds(u"status.cfm?Type=search&ReqNum="); },
     [](const E& e) {
         e.showAddress();
         e.state().m_bBorrowSearch = true;
         if (e.mod().gIE55Plus) {
             e.show(core::Tool::SaveCancel);
             e.red();
             e.tips(kCancelWarning2);
         }
     },
     false},
    // 11: status receipt
    {[](const E& e) {
         // A receipt address holding "3DsearchRet" is left to the later rules.
         return e.holds(u"status.cfm?Type=receipt&Program=Doc") && !e.holds(u"3DsearchRet");
     },
     [](const E& e) {
         e.hide(core::Tool::SaveCancel);
         e.state().m_bBorrowView = true;
         // "%3Db%" from character 120 on, or a last status search that listed borrowing requests,
         // gives skFullRequest; anything else gives skRequestReceipt. For example, a receipt
         // reached after rule 9 saw "&filter2=b" is captured as a full request even without
         // "%3Db%".
         const int kind = e.holds(u"%3Db%", 120)        ? core::skFullRequest
                          : e.state().m_bBorrowSearch ? core::skFullRequest
                                                      : core::skRequestReceipt;
         e.showAddress();
         e.clearTransferNumber();
         e.hideFillTools();
         hideAndDisable(e.ui(), core::Tool::SaveLocator);
         e.capture(kind);
     },
     false, true},
    // 12: Loansome Doc update
    {[](const E& e) {
         // Either of the two update entries matches; an empty entry is skipped.
         return e.holdsEntry(e.mod().gUrlUpdateLD) || e.holdsEntry(e.mod().gUrlUpdateLD2);
     },
     [](const E& e) {
         e.clearTransferNumber();
         e.hidePageTools();
         e.showAddress();
         e.capture(core::skLDXUpdate);
     },
     false, true},
    // 13: lending update
    {[](const E& e) {
         return e.holdsEntry(e.mod().gUrlUpdateILL) || e.holdsEntry(e.mod().gUrlUpdateILL2);
     },
     [](const E& e) {
         e.clearTransferNumber();
         e.hidePageTools();
         e.showAddress();
         e.capture(core::skLendUpdate);
     },
     false, true},
    // 14: status page
    {[](const E& e) { return e.holds(u"requests/status/status"); },
     [](const E& e) { e.statusPage(); }, false, true},
    // 15: borrowing status
    {[](const E& e) {
         // Rule 14 already takes every address holding "requests/status/status", which includes
         // this fixed path. This rule is therefore reached through a gUrlBorrowStatus entry
         // without that text, and statusPage repeats its action for the other addresses.
         return e.holdsEntry(e.mod().gUrlBorrowStatus) || e.holds(u"/requests/status/status.cfm");
     },
     [](const E& e) {
         e.hidePageTools();
         e.showAddress();
         e.capture(core::skFullRequest);
         // The print hint is appended to whatever tips text the capture left, not put in its
         // place.
         e.tips(e.ui().tipsText() + kPrintHint);
     },
     false, true},
    // 16: Loansome Doc transfer routing information
    {[](const E& e) { return e.holds(u"transfer/routing_info.cfm?reqnum="); },
     [](const E& e) {
         e.red();
         e.tips(kTransferText);
         // The number stays until a later rule clears it; captures read it through view().
         e.state().m_sTransferReqNum = TransferRequestNumber(e.url);
         e.showFillTools();
         showAndEnable(e.ui(), core::Tool::SaveLocator);
         e.hide(core::Tool::SaveCancel);
         e.showAddress();
     },
     false},
    // 17: Loansome Doc transfer
    {[](const E& e) { return e.holds(u"transfer/create_docline_request"); },
     [](const E& e) {
         // Unlike most rules, this one captures before changing the tools and does not clear the
         // transfer number, so view() still gives this capture the number rule 16 kept.
         e.capture(core::skLDXTransfer);
         e.hideFillTools();
         showAndEnable(e.ui(), core::Tool::SaveLocator);
         e.hide(core::Tool::SaveCancel);
         e.showAddress();
     },
     false, true},
    // 18: brief receipt of a created or resubmitted request
    {[](const E& e) {
         // These tests start at character 20 and match case, unlike the default search from
         // character 10 that ignores case.
         return e.holdsEntry(e.mod().gUrlCreateJournal, 20, kCaseSensitive)
                || e.holds(u"/resubmit_info.cfm");
     },
     [](const E& e) {
         e.capture(core::skBriefReceipt);
         e.clearTransferNumber();
         e.hideFillTools();
         e.hide(core::Tool::SaveCancel);
         e.showAddress();
     },
     false, true},
    // 19: build transaction
    {[](const E& e) { return e.holdsEntry(e.mod().gUrlBuildTransaction, 20, kCaseSensitive); },
     [](const E& e) {
         e.red();
         e.tips(kBuildTransactionText);
         e.clearTransferNumber();
         e.hideFillTools();
         showAndEnable(e.ui(), core::Tool::SaveLocator);
         e.hide(core::Tool::SaveCancel);
         e.showAddress();
     },
     false},
    // 20: Locator+
    {[](const E& e) { return e.holds(u"docline/locator/docline_function.html"); },
     [](const E& e) {
         e.clearTransferNumber();
         e.hidePageTools();
         e.showAddress();
         e.red();
         e.tips(kLocatorText);
     },
     false},
    // 21: Unique Key, forced load
    {[](const E& e) { return e.holds(u"uniquekey/uniqueKeySearch.cfm?forceload=1"); },
     [](const E& e) {
         e.clearTransferNumber();
         e.showAddress();
         e.hide(core::Tool::SaveCancel);
         e.tips(kForcedLoadText);
     },
     false},
    // 22: Unique Key
    {[](const E& e) { return e.holds(u"uniquekey/uniqueKeySearch.cfm"); },
     [](const E& e) {
         e.clearTransferNumber();
         e.showAddress();
         e.tips(kUniqueKeyText);
         e.black();
     },
     false},
    // 23: request entry from Unique Key
    {[](const E& e) { return e.holds(u"borrow/uniquekey/frame.cfm"); }, requestEntry, false},
    // 24: request entry from PubMed
    {[](const E& e) { return e.holds(u"requests/borrow/pubmed/pubmed"); }, requestEntry, false},
    // 25: home
    {[](const E& e) { return e.is(e.mod().gUrlHome) || e.is(testServiceHomeAddress()); },
     [](const E& e) {
         // Reaching home ends the borrow view, so later captures no longer see the status-screen
         // flag.
         e.state().m_bBorrowView = false;
         e.hidePageTools();
         e.showAddress();
         e.tips(kHomeText);
     },
     false},
    // 26: the blank frame changes nothing
    {[](const E& e) { return e.holds(u"/white.html"); }, [](const E&) {}, false},
    // 27: any other address
    {[](const E&) { return true; }, [](const E& e) { e.showAddress(); }, false},
};

}  // namespace

void RecognitionEvent::logOn(const QString& address) const
{
    RecognitionState& s = state();
    // Without gIE5Plus nothing is typed: the log-on is marked done at once, so the notice shows
    // only on the first visit.
    if (!mod().gIE5Plus) {
        s.m_bLoginDone = true;
        tips(kIE4Notice);
        return;
    }
    // The user id and password go only into DOCLINE's own log-on page: a frame with that
    // address inside another site's page gets nothing.
    if (doc->url() != address) {
        showAddress();
        return;
    }
    std::shared_ptr<dom::Document> page = doc;
    // page is captured by reference, so after the swap below, field searches the new document; a
    // failed lookup gives nullptr and the setter steps skip it.
    const auto field = [&page](const QString& name) {
        dom::Element* found = nullptr;
        platform::step([&] { found = page->all().tags(QStringLiteral("INPUT")).namedItem(name); });
        return found;
    };
    const auto typeUserId = [&] {
        dom::Element* userId = field(QStringLiteral("userid"));
        platform::step([&] {
            if (userId)
                userId->setValue(mod().gUserID);
        });
    };
    typeUserId();

    // An empty stored password is asked for in a modal box, and other pages may load while it is
    // open.
    QString password = mod().gPassword;
    if (password.isEmpty()) {
        password = r.m_dialogs.inputBox(kPasswordPrompt, kPasswordTitle, QString(),
                                        kPasswordLeftTwips, kPasswordTopTwips, true);
        // The page may have moved on while the prompt waited: fill only the log-on page. The
        // log-on counts as done all the same, so the log-on page is filled at most once.
        if (r.m_currentDocument) {
            // The current document is read again after the box closes; a null document or another
            // address ends the log-on, marked done, with no password typed.
            std::shared_ptr<dom::Document> now = r.m_currentDocument();
            if (!now || now->url() != address) {
                s.m_bLoginDone = true;
                return;
            }
            // A new document object at the same address no longer holds the user id typed into the
            // old one, so the user id is typed again.
            if (now != page) {
                page = now;
                typeUserId();
            }
        }
    }
    dom::Element* passwordField = field(QStringLiteral("mypassword"));
    platform::step([&] {
        if (passwordField)
            passwordField->setValue(password);
    });
    // Any failure of the submit is absorbed by step, and the log-on is still marked done.
    platform::step([&] { page->forms().item(0)->submit(); });
    s.m_bLoginDone = true;
    showAddress();
}

void RecognitionEvent::statusPage() const
{
    // Only the cancel address, compared with case, sets the borrow view; the notice test below
    // runs for every status address.
    if (holds(u"requests/status/statuscancel.cfm?", 10, kCaseSensitive))
        state().m_bBorrowView = true;
    // A cancel notice decides first; otherwise only borrowing-status addresses are captured, and
    // any other status page gets no action at all.
    if (HoldsCancelNotice(*doc)) {
        clearTransferNumber();
        hidePageTools();
        showAddress();
        capture(core::skCancel);
    } else if (holdsEntry(mod().gUrlBorrowStatus) || holds(u"/requests/status/status.cfm")) {
        hidePageTools();
        showAddress();
        capture(core::skFullRequest);
        tips(ui().tipsText() + kPrintHint);
    }
}

PageRecognition::PageRecognition(core::modZIDadoza& mod, core::PortalUi& ui,
                                 platform::Dialogs& dialogs, DocumentSource currentDocument,
                                 Capture capture)
    : m_mod(mod),
      m_ui(ui),
      m_dialogs(dialogs),
      m_currentDocument(std::move(currentDocument)),
      m_capture(std::move(capture))
{
}

void PageRecognition::runCapture(const std::shared_ptr<dom::Document>& doc, int kind)
{
    // With no capture set, nothing happens, not even the report for other sites' documents.
    if (!m_capture)
        return;
    // Another site's document is reported with its address instead of being captured.
    if (!IsDoclineDocument(*doc, m_mod)) {
        capture::ReportNotDocline(m_ui, doc->url());
        return;
    }
    // step contains a failing capture, so the handler goes on; capture() still resets m_SaveKind
    // afterwards.
    platform::step([&] { m_capture(doc, kind); });
}

core::RecognitionView PageRecognition::view() const
{
    return {m_state.m_bBorrowView, m_state.m_sTransferReqNum};
}

void PageRecognition::DocumentComplete(const QString& url, bool topLevel)
{
    // A missing source or a failing read leaves doc null; such an event is ignored, as is one
    // whose document is not HTML.
    std::shared_ptr<dom::Document> doc;
    platform::step([&] {
        if (m_currentDocument)
            doc = m_currentDocument();
    });
    if (!doc || !doc->isHtml())
        return;
    const RecognitionEvent event{*this, url, doc};

    // A capture still waiting in a modal box: the top-level document that completed meanwhile
    // is captured as the same kind.
    if (topLevel && m_state.m_SaveKind > core::skNone) {
        // Only a top-level completion takes the pending kind, and clearing it here lets it be
        // taken once; frames completing meanwhile go straight to the rules.
        runCapture(doc, m_state.m_SaveKind);
        m_state.m_SaveKind = core::skNone;
    }

    // doc is the top-level document and url the completed one: a DOCLINE page with a foreign
    // completed address means another site's frame inside DOCLINE's page.
    const bool otherSitesFrame =
        IsDoclineDocument(*doc, m_mod) && !capture::IsDoclineAddress(url, m_mod);
    // Rules run in table order; the event ends at the first matching rule from 4 on, at the latest
    // at rule 27, which matches everything.
    for (const Rule& rule : kRules) {
        if (!rule.test(event))
            continue;
        // A capturing rule meeting another site's frame only shows the address and ends the event,
        // so no later rule is tried.
        if (rule.captures && otherSitesFrame) {
            event.showAddress();
            return;
        }
        rule.act(event);
        if (!rule.goesOn)
            return;
    }
}

QString TransferRequestNumber(const QString& url)
{
    const int at = url.indexOf(QStringView(u"transfer/routing_info.cfm?reqnum="), 9,
                               Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // The pattern's only "=" is its last character, so the first "=" from at on is the one ending
    // "reqnum=".
    const int equals = url.indexOf(QLatin1Char('='), at);
    int end = equals + 1;
    // The scan stops at the first non-digit or at the end, so "reqnum=&a" gives "".
    while (end < url.size() && url.at(end) >= QLatin1Char('0') && url.at(end) <= QLatin1Char('9'))
        ++end;
    return url.mid(equals + 1, end - equals - 1);
}

bool HoldsCancelNotice(const dom::Document& top)
{
    bool answer = false;
    // count stays 0 when the frames cannot be read, and the answer is then false.
    int count = 0;
    platform::step([&] { count = top.frames().length(); });
    for (int i = 0; i < count; ++i) {
        QString name;
        // A frame whose name cannot be read is skipped.
        if (platform::step([&] { name = top.frames().item(i).name(); }) != 0)
            continue;
        if (name.toUpper() != QLatin1String("MAINFRAME"))
            continue;
        // The answer is reset for each MAINFRAME, so a later one without the notice, or whose text
        // cannot be read, overrides an earlier one.
        answer = false;
        // Only the first child of the first child of the page's first DIV is read; any missing
        // element fails inside step and leaves the answer false.
        platform::step([&] {
            const std::shared_ptr<dom::Document> page = top.frames().item(i).document();
            const dom::Element* div = page->all().tags(QStringLiteral("DIV")).item(0);
            const QString text = div->children().item(0)->children().item(0)->innerText();
            answer = text.contains(QStringView(u"The following request(s) were canceled:"),
                                   Qt::CaseInsensitive);
        });
    }
    return answer;
}

}  // namespace portal
