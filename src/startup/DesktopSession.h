#pragma once
// Whether the program can open its windows: a desktop session (X11 or Wayland), or a Qt
// platform chosen outright. Checked before the application object exists, which would abort
// without one.
#include <QProcessEnvironment>
#include <QString>

namespace startup {

// Exit status of a start without a desktop session.
inline constexpr int kExitNoDesktop = 3;

// The one line to print when there is no desktop session to open windows in; empty when there is.
QString MissingDesktopSession(const QProcessEnvironment& env);

}  // namespace startup
