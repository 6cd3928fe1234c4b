#pragma once
// Capture tests: real exchange folders in a temporary data root, the real file system, a
// widget-free PortalUi and scripted dialogs; small DOCLINE-shaped pages built in memory.
#include "capture/SaveRequestPage.h"
#include "browser/Dom.h"
#include "support/MemoryClipboard.h"
#include "support/PlatformRig.h"
#include "support/ScriptedBrowser.h"
#include "support/RecordingPortalUi.h"

#include <QStringList>

#include <memory>

struct CaptureRig {
    CaptureRig();

    QString borrowPath(const QString& name) const { return mod.gBorrowFolder + name; }
    QString loanPath(const QString& name) const { return mod.gLoanFolder + name; }
    QByteArray borrowFile(const QString& name) const;
    QByteArray loanFile(const QString& name) const;
    // Every file of both exchange folders, as "DIVizera/name" and "ZUVudo/name".
    QStringList exchangeFiles() const;

    void save(const std::shared_ptr<dom::Document>& top, int kind,
              const core::RecognitionView& recognition = {});

    PlatformRig platform;
    core::modZIDadoza mod;
    testsupport::RecordingPortalUi ui;
    QStringList routedTexts;  // what AddRoutedPatrons received
    capture::CaptureEnv env;
};

// Builds small pages; elements get the layout of their tag.
namespace pages {

struct Page {
    std::shared_ptr<dom::Document> doc;
    dom::Element* body = nullptr;
    dom::Element* add(const QString& tag, dom::Element* parent = nullptr,
                      const QString& text = QString());
    dom::Element* table(const QList<QStringList>& rows, dom::Element* parent = nullptr);
};

Page page(const QString& url = QStringLiteral("https://docline.test/page"));

// A frame of a frameset: its name, its document, or a refusal code instead of both.
struct FrameSpec {
    QString name;
    std::shared_ptr<dom::Document> doc;
    quint32 failCode = 0;
};
FrameSpec refused(quint32 code = dom::kAccessDenied);

// A document whose window holds the given frames.
std::shared_ptr<dom::Document> frameset(const QList<FrameSpec>& frames);
// A main frame whose first sub-frame holds the working page.
FrameSpec mainWithSub(const std::shared_ptr<dom::Document>& working,
                      const QString& name = QStringLiteral("MAINFRAME"));
// A main frame that is itself the working page.
FrameSpec mainOwn(const std::shared_ptr<dom::Document>& working,
                  const QString& name = QStringLiteral("MAINFRAME"));

// A page of tables, one row list each.
std::shared_ptr<dom::Document> tablesPage(const QList<QList<QStringList>>& tables);

// The bytes one request-data save appends for these tables: each between two line ends.
QByteArray tablesRecord(const dom::Document& working);

}  // namespace pages
