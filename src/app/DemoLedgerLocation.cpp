#include "DemoLedgerLocation.h"

#include "NewLedgerFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vcat::app {

QString DemoLedgerPath()
{
    // Named without the application object, so that --help can say it before one exists.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("vcatset/demo-ledger.sqlite"));
}

QString DemoLedgerUrl()
{
    const QString file = DemoLedgerPath();
    QDir().mkpath(QFileInfo(file).path());
    // Made under a name of its own and moved into place: a start racing this one either finds
    // the finished file or makes its own, and nobody removes a file somebody else made.
    ledger::CreateLedgerFile(file, ledger::DemoKind::Empty);
    return QStringLiteral("sqlite:") + file;
}

} // namespace vcat::app
