/*
 * Writes the program's own stderr lines. All of them pass through Write, which adds the "vcatset:
 * " prefix, escapes control characters and flushes at once. Two file-level settings shape the
 * lines: verboseLines adds a detail line after a failure, and usageCommand picks which --help an
 * argument line points to.
 */
#include "ConsoleLines.h"

#include "DataError.h"
#include "Failure.h"
#include "DisplayText.h"

#include <cstdio>

namespace vcat::app {

namespace {

bool verboseLines = false;
QString usageCommand;

void Write(const QString &text)
{
    // Whatever a description carries from a ledger, it stays one line.
    const QByteArray line = "vcatset: " + ledger::EscapeControls(text, false).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void FailureLine(int number, const QString &description)
{
    Write(QStringLiteral("错误 %1：%2").arg(number).arg(description));
}

void FailureLine(const DataError &error)
{
    FailureLine(error.Number(), error.Description());
    if (verboseLines)
        Write(QStringLiteral("详情：") + DataErrorDetail(error));
}

void FailureLine(const Failure &failure)
{
    FailureLine(failure.number, failure.description);
    // An empty detail adds no second line, even in verbose mode.
    if (verboseLines && !failure.detail.isEmpty())
        Write(QStringLiteral("详情：") + failure.detail);
}

void SetVerbose(bool verbose) { verboseLines = verbose; }

void ArgumentLine(const QString &problem)
{
    // Before SetUsageCommand is called, the line points to the general help; after it, to the
    // command's own help.
    const QString help = usageCommand.isEmpty() ? QStringLiteral("vcatset --help")
                                                : QStringLiteral("vcatset %1 --help").arg(usageCommand);
    Write(QStringLiteral("参数错误：%1（用法见 %2）").arg(problem, help));
}

void SetUsageCommand(const QString &command) { usageCommand = command; }

void NoticeLine(const QString &text) { Write(text); }

QByteArray EscapedLine(const QStringList &fields)
{
    QStringList escaped;
    for (const QString &f : fields)
        escaped << ledger::EscapeControls(f);
    return escaped.join(QLatin1Char('\t')).toUtf8() + '\n';
}

} // namespace vcat::app
