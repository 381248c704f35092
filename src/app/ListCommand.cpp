#include "Commands.h"

#include "ArgumentChecks.h"
#include "CommandLine.h"
#include "ComponentLoader.h"
#include "ConsoleLines.h"
#include "DataError.h"
#include "DisplayText.h"
#include "ExitCodes.h"
#include "LedgerSession.h"
#include "VcatListing.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

namespace vcat::app {

int RunList(int argc, char *argv[])
{
    CommandLine line(QStringLiteral("list --ledger URL [--operator NAME]"),
                     QStringLiteral("按编辑器表格的样子列出账套的凭证类别，每个类别一行，"
                                    "字段（类别字、名称、限制类型、限制科目）以 TAB 分隔。"));
    line.AddOption(QStringLiteral("ledger"), QStringLiteral("URL"), QStringLiteral("账套：SQLite 文件或 postgresql://user@host:port/db"));
    line.AddOption(QStringLiteral("operator"), QStringLiteral("NAME"), QStringLiteral("操作员（默认 demo）"));
    line.AddNote(QStringLiteral("账套中的控制字符转义后输出，每个类别总是一行：反斜杠写作 \\\\，TAB、换行、回车写作\n"
                                "\\t、\\n、\\r，其他控制字符写作 \\xHH（如 ESC 为 \\x1b），行/段分隔符与双向文字控制符写作 \\uHHHH。"));
    line.AddNote(QStringLiteral("退出码：0 完成，1 失败（stderr 一行，带错误号），2 参数错误。"));
    line.AddOption(QStringLiteral("verbose"), QString(), QStringLiteral("失败时再给一行开发者详情（操作、语句、数据库原文）"));
    if (const auto code = line.Parse(ArgumentsOf(argc, argv)))
        return *code;
    SetVerbose(line.IsSet(QStringLiteral("verbose")));
    const std::optional<QString> ledgerUrl = line.LedgerUrl();
    if (!ledgerUrl)
        return ExitCode::BadArguments;
    const QString url = *ledgerUrl;
    const QString operatorName = line.OperatorName();

    QCoreApplication app(argc, argv);
    QString error;
    VcatListing *listing = ComponentLoader().Listing(error);
    if (!listing) {
        FailureLine(DataErrorNumber::Other, error);
        return ExitCode::Failed;
    }
    QByteArray text;
    try {
        const ledger::LedgerSession session = ledger::OpenSession(url, operatorName, QDate::currentDate());
        for (const QStringList &row : listing->ListCategories(session.ledger)) {
            QStringList fields;
            for (const QString &field : row)
                fields << ledger::EscapeControls(field);
            text += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
        }
    } catch (const DataError &e) {
        FailureLine(e);
        return ExitCode::Failed;
    }
    // Nothing is printed before the whole list was read: a failure never leaves half a list.
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? ExitCode::Done : ExitCode::Failed;
}

} // namespace vcat::app
