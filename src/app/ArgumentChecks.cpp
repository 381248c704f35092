#include "ArgumentChecks.h"

#include "ConnectionUrl.h"
#include "ConsoleLines.h"
#include "DataError.h"
#include "OutputTarget.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vcat::app {

std::optional<QDate> ParseDateArgument(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString LedgerUrlProblem(const QString &url)
{
    if (url.trimmed().isEmpty())
        return QStringLiteral("--ledger 需要一个账套地址");
    data::ConnectionUrl where;
    try {
        where = data::ConnectionUrl::Parse(url);
    } catch (const DataError &) {
        return {};
    }
    if (where.engine != data::Engine::Sqlite)
        return {};
    const QString path = where.path;
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return QStringLiteral("账套必须是一个文件，不能是内存数据库");
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        return QStringLiteral("%1 不是普通文件").arg(path);
    return {};
}

QString OutputFileProblem(const QString &file, const QString &ledgerUrl)
{
    QStringList ledgerFiles;
    try {
        const data::ConnectionUrl where = data::ConnectionUrl::Parse(ledgerUrl);
        if (where.engine == data::Engine::Sqlite)
            ledgerFiles.append(where.path);
    } catch (const DataError &) {
        // A malformed address is the open's to report.
    }
    return OutputTargetProblem(file, ledgerFiles);
}

bool RefusedOutputFile(const QString &problem)
{
    if (problem.isEmpty())
        return false;
    ArgumentLine(problem.endsWith(QStringLiteral("。")) ? problem.chopped(1) : problem);
    return true;
}

} // namespace vcat::app
