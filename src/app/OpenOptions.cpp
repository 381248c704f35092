#include "OpenOptions.h"

namespace vcat::app {

std::optional<OpenOptions> OpenOptions::Parse(const QStringList &args, QString &error)
{
    OpenOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString &name = args.at(i);
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        // Qt's own options (-platform, -style, ...) are left to QApplication.
        if (!name.startsWith(QLatin1String("--"))) {
            if (name.startsWith(QLatin1Char('-')) && i + 1 < args.size())
                ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        const QString value = args.at(++i);
        if (name == QLatin1String("--ledger")) {
            options.ledgerUrl = value;
        } else if (name == QLatin1String("--operator")) {
            options.operatorName = value;
        } else if (name == QLatin1String("--entry")) {
            if (value == QLatin1String("refdirect"))
                options.entry = EntryWay::RefDirect;
            else if (value == QLatin1String("showform"))
                options.entry = EntryWay::ShowForm;
            else {
                error = QStringLiteral("--entry is refdirect or showform, not %1").arg(value);
                return std::nullopt;
            }
        } else if (name == QLatin1String("--date")) {
            options.operateDate = QDate::fromString(value, Qt::ISODate);
            if (!options.operateDate.isValid()) {
                error = QStringLiteral("--date wants YYYY-MM-DD, not %1").arg(value);
                return std::nullopt;
            }
        } else {
            error = QStringLiteral("unknown option %1").arg(name);
            return std::nullopt;
        }
    }
    return options;
}

} // namespace vcat::app
