#pragma once
// A desktop session for tests that must see what a user sees: a virtual X display with a small
// window manager (openbox) on a free display number. Start it before the application object
// exists; it points DISPLAY and the Qt platform at itself.
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace enginetest {

class XDesktop {
public:
    explicit XDesktop(QSize screen = QSize(1366, 768));
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool running() const { return m_error.isEmpty(); }
    // False when the programs it needs are not installed (the other failures are faults).
    bool installed() const { return m_installed; }
    // Why it is not running ("Xvfb is not installed", ...).
    QString error() const { return m_error; }
    QString display() const { return m_display; }

    // The window manager's state atoms of a client window ("_NET_WM_STATE_MAXIMIZED_VERT", ...).
    QStringList windowState(unsigned long window) const;
    // Saves a picture of the whole screen (the application object must exist).
    bool screenshot(const QString& pngPath) const;

private:
    QString m_display;
    QString m_error;
    bool m_installed = false;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
};

}  // namespace enginetest
