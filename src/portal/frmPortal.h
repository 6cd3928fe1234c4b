#pragma once
// The main window: the DOCLINE browser, the message box, the address line, the fill and save
// buttons, the patron list with its Edit menu, and Setup, Help, Stop and Exit.
#include "capture/SaveRequestPage.h"
#include "browser/Browser.h"
#include "portal/PageRecognition.h"
#include "portal/PatronList.h"
#include "core/PortalUi.h"
#include "portal/frmWB.h"
#include "platform/qt/ElidedLabel.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;

namespace platform {
class Resizer;
class Clipboard;
class Dialogs;
class FileSystem;
}
namespace core {
class modZIDadoza;
}

namespace portal {

enum class FillResult;

inline constexpr const char* kPortalCaption = "SV Portal For DOCLINE (DE4Doz)";
inline constexpr const char* kPatronListFile = "SVPPats.txt";
// What the browser shows when no DOCLINE address is set.
inline constexpr const char* kNoAddressPage = "qrc:/zid/portal/no-docline-address.html";

// A label that reports a click.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class frmPortal : public QWidget, public core::PortalUi {
    Q_OBJECT
public:
    // browser: the main browser, owned by the caller (its view is placed in the window when it
    // has one); showSetup shows the setup screen without blocking. The window loads (Form_Load)
    // as it is constructed.
    frmPortal(core::modZIDadoza& mod, platform::Browser& browser, platform::Dialogs& dialogs,
              platform::Clipboard& clipboard, platform::FileSystem& fs,
              std::function<void()> showSetup, QWidget* parent = nullptr);
    ~frmPortal() override;

    // core::PortalUi.
    QString tipsText() const override;
    void setTipsText(const QString& text) override;
    QColor tipsColor() const override;
    void setTipsColor(const QColor& color) override;
    QString currentUrlText() const override;
    void setCurrentUrlText(const QString& text) override;
    bool toolVisible(core::Tool tool) const override;
    bool toolEnabled(core::Tool tool) const override;
    void setToolVisible(core::Tool tool, bool visible) override;
    void setToolEnabled(core::Tool tool, bool enabled) override;

    void ShowFillTools();
    void HidePageTools();

    PageRecognition& recognition() { return m_recognition; }
    PatronList& patrons() { return *m_patrons; }
    const QString& selectedPatron() const { return m_sSelectedPatron; }

    // Event procedures.
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    // True once the window has begun to close (it closes every other window then).
    bool isClosing() const { return m_closing; }
    void SSPanel1_Resize();
    void WebBrowser1_DocumentComplete(const QString& url, bool topLevel);
    void WebBrowser1_NewWindow2(std::unique_ptr<platform::Browser> browser);
    // A write to the page (a fill, the log-on) found its element gone: the user types it again.
    void WebBrowser1_WriteDropped();
    void cmdRP_Click();
    void cmdNNADate_Click();
    void cmdRP_MouseDown(const QPoint& globalPos);
    void cmdNNADate_MouseDown(const QPoint& globalPos);
    void List1_Click();
    void List1_DblClick();
    void List1_KeyPress(int key);
    void List1_MouseDown(const QPoint& globalPos);
    void mnuEdit_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void lblTips_Click();
    void cmdSaveCancel_Click();
    void cmdSaveLocator_Click();
    void cmdSetup_Click();
    void SSCommandHelp_Click();
    void SSCommandStop_Click();
    void SSCommandExit_Click();

    // Controls, in the window's declaration order.
    QPushButton* cmdSaveLocator = nullptr;
    QPushButton* cmdSaveCancel = nullptr;
    QPushButton* cmdRP = nullptr;
    QPushButton* cmdNNADate = nullptr;
    QPushButton* cmdSetup = nullptr;
    QListWidget* List1 = nullptr;
    ClickableLabel* lblTips = nullptr;
    platform::ElidedLabel* lblCurrentURL = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    platform::Resizer* SSResizer1 = nullptr;
    QSplitter* SSSplitter1 = nullptr;
    QSplitter* topBand = nullptr;  // panes "Buttons", "Text" and "List1"
    QFrame* SSPanel1 = nullptr;
    QPushButton* SSCommandStop = nullptr;
    QPushButton* SSCommandHelp = nullptr;
    QPushButton* SSCommandExit = nullptr;
    QWidget* WebBrowser1 = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setFillCaptions(bool activation);
    // Gives the window and its native surface the maximised state it had before the surface
    // was renewed.
    void handOnWindowState();
    QWidget* toolWidget(core::Tool tool) const;
    bool patronListActive() const;
    // Runs a fill on the page as it stands now, read afresh: a script may have drawn the form
    // again since its load.
    void fillLivePage(std::function<FillResult(dom::Document&)> fill);

    core::modZIDadoza& m_mod;
    platform::Browser& m_browser;
    QPointer<platform::Browser> m_browserAlive;
    QPointer<QWidget> m_browserView;
    platform::Dialogs& m_dialogs;
    platform::Clipboard& m_clipboard;
    platform::FileSystem& m_fs;
    std::function<void()> m_showSetup;

    QString m_tipsText;
    bool m_closing = false;
    Qt::WindowStates m_shownState;  // as the program or the user last set it
    bool m_surfaceRenewed = false;  // the native surface changed since the state was handed on
    QString m_sSelectedPatron;
    std::unique_ptr<PatronList> m_patrons;
    EditMenu m_edit;
    capture::CaptureEnv m_captureEnv;
    PageRecognition m_recognition;
};

}  // namespace portal
