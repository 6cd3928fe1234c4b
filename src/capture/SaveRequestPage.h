#pragma once
// Capture of recognised DOCLINE pages into the exchange files.
#include <QString>

#include <functional>
#include <memory>

namespace dom {
class Document;
}
namespace platform {
class Browser;
class Clipboard;
class Dialogs;
class FileSystem;
}
namespace startup {
class modZIDadoza;
}
namespace portal {
class PortalUi;
}

namespace capture {

enum SaveKind : qint16 {
    skNone = 0,
    skFullRequest = 1,
    skBriefReceipt = 3,
    skRequestReceipt = 4,
    skLendUpdate = 5,
    skLDXReceipt = 6,
    skLDXUpdate = 7,
    skCancel = 8,
    skLDXTransfer = 9,
};

// What a capture needs of its surroundings.
struct CaptureEnv {
    startup::modZIDadoza& mod;
    portal::PortalUi& ui;
    platform::Dialogs& dialogs;
    platform::FileSystem& fs;
    std::function<void(const QString&)> addRoutedPatrons;
};

// The recognition state that captures read (never write).
struct RecognitionView {
    bool borrowView = false;     // m_bBorrowView
    QString transferReqNum;      // m_sTransferReqNum
};

void SaveRequestPage(CaptureEnv& env, const std::shared_ptr<dom::Document>& document, int kind,
                     const RecognitionView& recognition);

// The manual save buttons.
QString CopyPageText(platform::Browser& browser, platform::Clipboard& clipboard);
void SaveCancelClicked(CaptureEnv& env, platform::Browser& browser, platform::Clipboard& clipboard);
void SaveLocatorClicked(CaptureEnv& env, platform::Browser& browser, platform::Clipboard& clipboard);

}  // namespace capture
