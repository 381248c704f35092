#include "DemoLedgerLocation.h"

#include "DemoLedger.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace vcat::app {

QString DemoLedgerUrl()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("demo-ledger.sqlite"));
    const QString url = QStringLiteral("sqlite:") + file;
    if (QFile::exists(file))
        return url;
    try {
        ledger::CreateDemoLedger(url, ledger::DemoKind::Empty);
    } catch (...) {
        // A half-made file would be refused as "not a ledger" on every later start.
        QFile::remove(file);
        throw;
    }
    return url;
}

} // namespace vcat::app
