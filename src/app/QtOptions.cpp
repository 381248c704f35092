/*
 * Separates Qt's own command-line options from the program's arguments, keeping both in their
 * original order. Arguments are read left to right. A bare "--" stops the scan, and it and
 * everything after it go to the program's list. Each other argument loses one or two leading
 * dashes and is looked up in three name lists. Switches go to Qt alone; options that take a value
 * go to Qt with their value, either inline or as the next argument. The value of -platform is also
 * kept separately.
 */
#include "QtOptions.h"

namespace vcat::app {

namespace {

// Options of QGuiApplication and QApplication that take a value.
const QStringList kWithValue{QStringLiteral("platform"),     QStringLiteral("platformpluginpath"),
                             QStringLiteral("platformtheme"), QStringLiteral("plugin"),
                             QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
                             QStringLiteral("qwindowtitle"),  QStringLiteral("session"),
                             QStringLiteral("display"),       QStringLiteral("geometry"),
                             QStringLiteral("title"),         QStringLiteral("name"),
                             QStringLiteral("style"),         QStringLiteral("stylesheet"),
                             QStringLiteral("qmljsdebugger")};
const QStringList kInlineForm{QStringLiteral("style"), QStringLiteral("stylesheet"),
                              QStringLiteral("qmljsdebugger")};
const QStringList kSwitches{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                            QStringLiteral("dograb"), QStringLiteral("sync")};

} // namespace

SplitArguments SplitQtOptions(const QStringList &args)
{
    SplitArguments split;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--")) {
            split.own += args.mid(i);
            break;
        }
        // An argument without a dash gets an empty name, which matches no list, so it goes to the
        // program's list.
        QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2)
                     : arg.startsWith(QLatin1Char('-'))    ? arg.mid(1)
                                                           : QString();
        QString value;
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        // Only these take "name=value"; Qt reads the rest as "name value".
        const bool inline_ = eq > 0 && kInlineForm.contains(name.left(eq));
        if (inline_) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        if (kSwitches.contains(name) && !inline_) {
            split.qt << arg;
        } else if (kWithValue.contains(name) && (inline_ || i + 1 < args.size())) {
            split.qt << arg;
            if (!inline_) {
                value = args.at(++i);
                split.qt << value;
            }
            // Only the separate form reaches here for platform. "-platform offscreen" sets
            // split.platform to "offscreen".
            if (name == QLatin1String("platform"))
                split.platform = value;
        } else {
            split.own << arg;
        }
    }
    return split;
}

} // namespace vcat::app
