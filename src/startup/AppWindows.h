#pragma once
// The program's windows as Main opens them: the main window with its live browser, and the one
// setup screen of the run.
#include "portal/frmPortal.h"
#include "startup/Main.h"
#include "startup/frmPortalSetup.h"

#include <QPointer>

#include <memory>

class QWebEngineProfile;

namespace platform {
class Browser;
class Clipboard;
class Dialogs;
class FileSystem;
}
namespace startup {

class AppWindows : public Windows {
public:
    AppWindows(platform::Dialogs& dialogs, platform::Clipboard& clipboard,
               platform::FileSystem& fs);
    ~AppWindows() override;

    void loadPortal(core::modZIDadoza& mod) override;
    void showPortal() override;
    void loadSetup(core::modZIDadoza& mod) override;
    void setSetupTag(const QString& tag) override;
    void showSetup() override;

    // Deletes every window and browser; the module they read must still exist.
    void unloadAll();

    portal::frmPortal* portal() const { return m_portal; }
    frmPortalSetup* setup() const { return m_setup; }
    platform::Browser* browser() const { return m_browser.get(); }

private:
    // The setup screen's way back: the main window is loaded the first time, then only shown.
    void showMainWindow(core::modZIDadoza& mod);

    platform::Dialogs& m_dialogs;
    platform::Clipboard& m_clipboard;
    platform::FileSystem& m_fs;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<platform::Browser> m_browser;
    QPointer<portal::frmPortal> m_portal;
    QPointer<frmPortalSetup> m_setup;
};

}  // namespace startup
