/*
 * Decides from the platform name and the display environment variables whether windows can be
 * shown, without starting Qt.
 */
#include "DisplayCheck.h"

#include <QStringList>
#include <QtGlobal>

namespace vcat::app {
namespace {

bool EnvSet(const char *name) { return !qEnvironmentVariableIsEmpty(name); }

} // namespace

bool CanShowWindows(const QString &platformArgument, QString &reason)
{
    // A -platform value wins over QT_QPA_PLATFORM, and only the part before the first ':' counts.
    // For example, "xcb:foo" is treated as xcb.
    const QString platform = (platformArgument.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platformArgument)
                                 .section(QLatin1Char(':'), 0, 0);
    // Platforms that draw without a window system.
    static const QStringList standalone{QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                        QStringLiteral("vnc"), QStringLiteral("linuxfb"),
                                        QStringLiteral("eglfs"), QStringLiteral("vkkhrdisplay")};
    if (standalone.contains(platform))
        return true;
    // xcb needs DISPLAY, any wayland platform needs WAYLAND_DISPLAY, and an empty or other
    // platform accepts either one.
    if (platform == QLatin1String("xcb") ? EnvSet("DISPLAY")
        : platform.startsWith(QLatin1String("wayland")) ? EnvSet("WAYLAND_DISPLAY")
                                                         : EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"))
        return true;
    // reason is set only when the answer is false.
    reason = QStringLiteral("没有可用的显示：请设置 DISPLAY（X11）或 WAYLAND_DISPLAY，"
                            "或在 xvfb-run 下运行，或设置 QT_QPA_PLATFORM=offscreen");
    return false;
}

} // namespace vcat::app
