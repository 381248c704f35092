#include "DemoLedgerLocation.h"

#include "NewLedgerFile.h"

#include <QDir>
#include <QStandardPaths>

namespace vcat::app {

QString DemoLedgerUrl()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("demo-ledger.sqlite"));
    // Made under a name of its own and moved into place: a start racing this one either finds
    // the finished file or makes its own, and nobody removes a file somebody else made.
    ledger::CreateLedgerFile(file, ledger::DemoKind::Empty);
    return QStringLiteral("sqlite:") + file;
}

} // namespace vcat::app
