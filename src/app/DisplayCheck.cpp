#include "DisplayCheck.h"

#include <QStringList>
#include <QtGlobal>

namespace vcat::app {
namespace {

bool EnvSet(const char *name) { return !qEnvironmentVariableIsEmpty(name); }

} // namespace

bool CanShowWindows(QString &reason)
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    // Platforms that draw without a window system.
    static const QStringList standalone{QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                        QStringLiteral("vnc"), QStringLiteral("linuxfb"),
                                        QStringLiteral("eglfs"), QStringLiteral("vkkhrdisplay")};
    if (standalone.contains(platform))
        return true;
    if (platform == QLatin1String("xcb") ? EnvSet("DISPLAY")
        : platform.startsWith(QLatin1String("wayland")) ? EnvSet("WAYLAND_DISPLAY")
                                                         : EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"))
        return true;
    reason = QStringLiteral("no display: set DISPLAY (X11) or WAYLAND_DISPLAY, or run under "
                            "xvfb-run, or set QT_QPA_PLATFORM=offscreen");
    return false;
}

} // namespace vcat::app
