#pragma once
// The start-up procedure: splash, data root, exchange folders, page-address list, browser
// version, settings, then the main window or the first-run setup screen.
#include "core/modZIDadoza.h"

#include <memory>
#include <optional>

namespace startup {

class frmSplash;

// Exit statuses of a start-up that ends the program.
inline constexpr int kExitStartupFailed = 1;
inline constexpr int kExitHostNotFound = 2;

// The marker the first-run setup screen finds in its tag.
inline constexpr const char* kFirstTimeTag = "First Time";

// The windows Main opens. load creates a window (its load runs then); show shows it.
class Windows {
public:
    virtual ~Windows() = default;
    virtual void loadPortal(core::modZIDadoza& mod) = 0;
    virtual void showPortal() = 0;
    virtual void loadSetup(core::modZIDadoza& mod) = 0;
    virtual void setSetupTag(const QString& tag) = 0;
    virtual void showSetup() = 0;
};

class Main {
public:
    Main(const core::Platform& platform, const QString& appPath, Windows& windows);
    ~Main();

    // Runs the start-up steps. nullopt: a window is open and the program runs on its events;
    // otherwise the program ends with the returned exit status.
    std::optional<int> run();

    core::modZIDadoza& module() { return m_mod; }
    frmSplash* splash() const { return m_splash.get(); }

private:
    int failStartup(const QString& what, const QString& path, const QString& reason);
    void closeSplash();

    core::modZIDadoza m_mod;
    Windows& m_windows;
    std::unique_ptr<frmSplash> m_splash;
};

}  // namespace startup
