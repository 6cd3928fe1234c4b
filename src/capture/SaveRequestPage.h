#pragma once
// Capture of recognised DOCLINE pages into the exchange files.
#include "core/CaptureState.h"

#include <QDate>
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
namespace core {
class modZIDadoza;
class PortalUi;
}

namespace capture {

using core::RecognitionView;
using core::SaveKind;
using enum core::SaveKind;

// What a capture needs of its surroundings.
struct CaptureEnv {
    core::modZIDadoza& mod;
    core::PortalUi& ui;
    platform::Dialogs& dialogs;
    platform::FileSystem& fs;
    std::function<void(const QString&)> addRoutedPatrons;
    std::function<QDate()> today;  // the clock's date; none: the system's
};

void SaveRequestPage(CaptureEnv& env, const std::shared_ptr<dom::Document>& document, int kind,
                     const RecognitionView& recognition);

// The manual save buttons.
QString CopyPageText(platform::Browser& browser, platform::Clipboard& clipboard);
void SaveCancelClicked(CaptureEnv& env, platform::Browser& browser, platform::Clipboard& clipboard);
void SaveLocatorClicked(CaptureEnv& env, platform::Browser& browser, platform::Clipboard& clipboard);

}  // namespace capture
