#pragma once
// Stand-ins for the main window and the setup screen: they show that the program started.
#include "startup/Main.h"

#include <QPointer>
#include <QWidget>

namespace startup {

class PlaceholderWindows : public Windows {
public:
    ~PlaceholderWindows() override;
    void loadPortal(modZIDadoza& mod) override;
    void showPortal() override;
    void loadSetup(modZIDadoza& mod) override;
    void setSetupTag(const QString& tag) override;
    void showSetup() override;

private:
    QPointer<QWidget> m_portal;
    QPointer<QWidget> m_setup;
    QPointer<QObject> m_setupWatcher;
};

}  // namespace startup
