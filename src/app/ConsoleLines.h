#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vcat {
class DataError;
struct Failure;
}

namespace vcat::app {

// The program's own lines on stderr, each one line starting with "vcatset: ".

// A failure: "vcatset: 错误 N：description", as the windows show it.
void FailureLine(int number, const QString &description);
// The same for a data-access failure; with --verbose a second line gives the developer's
// detail (operation, statement, the engine's own text; never values or passwords).
void FailureLine(const DataError &error);
void FailureLine(const Failure &failure);
void SetVerbose(bool verbose);
// Bad arguments: the problem and where to read the usage, the help of the command being run
// (SetUsageCommand) or the general help before one is known.
void ArgumentLine(const QString &problem);
void SetUsageCommand(const QString &command);
// Any other notice.
void NoticeLine(const QString &text);

// A line of stdout from fields of the ledger, TAB-separated, each with its control characters
// escaped as `list` does, so that every field stays one field and every line one line.
QByteArray EscapedLine(const QStringList &fields);

} // namespace vcat::app
