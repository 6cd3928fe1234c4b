#pragma once
// Page recognition: the main browser's document-complete handler. It recognises each completed
// document or frame by its address, sets the page tools and the guidance, logs the library on
// once, keeps the recognition state and requests the captures.
#include "capture/SaveRequestPage.h"

#include <QString>

#include <functional>
#include <memory>

namespace dom {
class Document;
}
namespace platform {
class Dialogs;
}
namespace core {
class modZIDadoza;
class PortalUi;
}

namespace portal {

// DOCLINE's test service: scheme and host; its log-on and home side-bar pages are recognised
// by their full addresses.
using capture::kDoclineTestAddress;
QString testServiceLoginAddress();
QString testServiceHomeAddress();

using capture::IsDoclineDocument;

struct RecognitionState {
    qint16 m_SaveKind = core::skNone;  // the capture in progress
    bool m_bBorrowView = false;           // the request page came from the status screens
    bool m_bBorrowSearch = false;         // the last status search listed borrowing requests
    QString m_sTransferReqNum;            // request number of a pending Loansome Doc transfer
    bool m_bLoginDone = false;            // the one automatic log-on has happened
};

class PageRecognition {
public:
    // The browser's current top-level document (null when there is none yet).
    using DocumentSource = std::function<std::shared_ptr<dom::Document>()>;
    // Captures the given top-level document as the given kind.
    using Capture = std::function<void(const std::shared_ptr<dom::Document>&, int kind)>;

    PageRecognition(core::modZIDadoza& mod, core::PortalUi& ui, platform::Dialogs& dialogs,
                    DocumentSource currentDocument, Capture capture);

    // A document of the main browser completed: url is its own address, topLevel tells the
    // top-level document from a frame.
    void DocumentComplete(const QString& url, bool topLevel);

    const RecognitionState& state() const { return m_state; }
    RecognitionState& state() { return m_state; }
    // What the captures read of the state.
    core::RecognitionView view() const;
    void setCapture(Capture capture) { m_capture = std::move(capture); }

private:
    friend struct RecognitionEvent;
    // Hands a top-level document of DOCLINE's to the capture; a failing capture ends quietly.
    void runCapture(const std::shared_ptr<dom::Document>& doc, int kind);

    core::modZIDadoza& m_mod;
    core::PortalUi& m_ui;
    platform::Dialogs& m_dialogs;
    DocumentSource m_currentDocument;
    Capture m_capture;
    RecognitionState m_state;
};

// The transfer number of a routing-information address: the digits after the "=" that ends
// "transfer/routing_info.cfm?reqnum="; "" when there are none.
QString TransferRequestNumber(const QString& url);
// Whether the status page shows DOCLINE's cancel notice; the last frame named MAINFRAME decides.
bool HoldsCancelNotice(const dom::Document& top);

}  // namespace portal
