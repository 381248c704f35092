/*
 * Checks command-line arguments before any ledger is opened: a date must be a strict, real
 * YYYY-MM-DD; a ledger URL that names a SQLite file must name an on-disk, regular file; an output
 * file is judged against the ledger's own file through OutputTargetProblem. A non-empty problem
 * text means refusal, and RefusedOutputFile prints it as the bad-arguments line.
 */
#include "ArgumentChecks.h"

#include "ConsoleLines.h"
#include "LedgerSession.h"
#include "OutputTarget.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vcat::app {

std::optional<QDate> ParseDateArgument(const QString &text)
{
    // The pattern demands exactly four, two and two digits, so "2003-5-7" fails here; "2003-02-30"
    // matches the shape but fails the validity check below.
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
    // Other faults of the URL, and a server's ledger, are the open's to judge.
    const std::optional<QString> ledgerFile = ledger::LedgerFileOf(url);
    // No file path means a server ledger or a malformed URL, both left to the open.
    if (!ledgerFile)
        return {};
    const QString path = *ledgerFile;
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return QStringLiteral("账套必须是一个文件，不能是内存数据库");
    const QFileInfo file(path);
    // A path that does not exist yet passes; only an existing folder, device or FIFO is refused.
    if (file.exists() && !file.isFile())
        return QStringLiteral("%1 不是普通文件").arg(path);
    return {};
}

QString OutputFileProblem(const QString &file, const QString &ledgerUrl)
{
    QStringList ledgerFiles;
    // A malformed address is the open's to report.
    if (const std::optional<QString> ledgerFile = ledger::LedgerFileOf(ledgerUrl))
        ledgerFiles.append(*ledgerFile);
    return OutputTargetProblem(file, ledgerFiles);
}

bool RefusedOutputFile(const QString &problem)
{
    if (problem.isEmpty())
        return false;
    // A trailing full-width stop is dropped before the line is printed.
    ArgumentLine(problem.endsWith(QStringLiteral("。")) ? problem.chopped(1) : problem);
    return true;
}

} // namespace vcat::app
