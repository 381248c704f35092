#include "ConsoleLines.h"

#include "DisplayText.h"

#include <cstdio>

namespace vcat::app {

namespace {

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

void ArgumentLine(const QString &problem)
{
    Write(QStringLiteral("参数错误：%1（用法见 vcatset --help）").arg(problem));
}

void NoticeLine(const QString &text) { Write(text); }

} // namespace vcat::app
