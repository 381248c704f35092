/*
 * Opens a ledger session, first turning a SQLite file that does not exist into an error that
 * points the user to vcatset init.
 */
#include "LedgerOpen.h"

#include "DataError.h"

#include <QFileInfo>

namespace vcat::app {

ledger::LedgerSession OpenLedgerSession(const QString &url, const QString &operatorName, const QDate &operateDate)
{
    const std::optional<QString> file = ledger::LedgerFileOf(url);
    // Only a named file path is checked; an empty path, :memory: or a URL with no file goes
    // straight to OpenSession.
    if (file && !file->isEmpty() && *file != QLatin1String(":memory:") && !QFileInfo::exists(*file)) {
        throw DataError(DataErrorNumber::ConnectionLost,
                        QStringLiteral("账套文件 %1 不存在；新建账套请用 vcatset init --ledger %1").arg(*file),
                        QStringLiteral("Open"), {}, {});
    }
    return ledger::OpenSession(url, operatorName, operateDate);
}

} // namespace vcat::app
