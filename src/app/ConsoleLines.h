#pragma once

#include <QString>

namespace vcat::app {

// The program's own lines on stderr, each one line starting with "vcatset: ".

// A failure: "vcatset: 错误 N：description", as the windows show it.
void FailureLine(int number, const QString &description);
// Bad arguments: the problem and where to read the usage.
void ArgumentLine(const QString &problem);
// Any other notice.
void NoticeLine(const QString &text);

} // namespace vcat::app
