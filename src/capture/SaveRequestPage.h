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

// DOCLINE's test service: scheme and host.
inline constexpr const char* kDoclineTestAddress = "https://doclinetest.nlm.nih.gov";

// The site of an address: scheme://host:port with the port spelled out; for an address without
// a host, its scheme and ":".
QString siteOf(const QString& address);
// Whether an address is of DOCLINE's own site: the scheme, host and port of the log-on page, of
// the configured DOCLINE address or of the test service. Only DOCLINE's own documents are
// captured: the exchange files and the patron list take DOCLINE's data, never another site's,
// whatever its address holds.
bool IsDoclineAddress(const QString& address, const core::modZIDadoza& mod);
bool IsDoclineDocument(const dom::Document& top, const core::modZIDadoza& mod);
// A capture or save refused for a page of another site says so, in red, naming the site.
void ReportNotDocline(core::PortalUi& ui, const QString& address);

void SaveRequestPage(CaptureEnv& env, const std::shared_ptr<dom::Document>& document, int kind,
                     const RecognitionView& recognition);

// The manual save buttons.
QString CopyPageText(platform::Browser& browser, platform::Clipboard& clipboard);
void SaveCancelClicked(CaptureEnv& env, platform::Browser& browser, platform::Clipboard& clipboard);
void SaveLocatorClicked(CaptureEnv& env, platform::Browser& browser, platform::Clipboard& clipboard);

}  // namespace capture
