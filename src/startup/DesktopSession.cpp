/*
 * Returns an empty string when QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY is non-empty, otherwise
 * the one-line error.
 */
#include "startup/DesktopSession.h"

namespace startup {

QString MissingDesktopSession(const QProcessEnvironment& env)
{
    const auto set = [&env](const char* name) {
        // A variable that is set but empty counts as not set.
        return !env.value(QLatin1String(name)).isEmpty();
    };
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return QString();
    return QStringLiteral("error: ZIDadoza needs a desktop session (neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set); start it from a terminal of your desktop.");
}

}  // namespace startup
