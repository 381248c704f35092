/*
 * Runs the list command: it opens the session, asks the listing component for the categories, and
 * prints each row with its fields escaped and joined by TAB. Escaping keeps every category on
 * exactly one line, since a TAB or newline inside a field is written as \t or \n.
 */
#include "Commands.h"

#include "ComponentLoader.h"
#include "DisplayText.h"
#include "ExitCodes.h"
#include "HeadlessCommand.h"
#include "VcatListing.h"

#include <cstdio>

namespace vcat::app {

int RunList(int argc, char *argv[])
{
    HeadlessCommand command(argc, argv, "list",
                            QStringLiteral("按编辑器表格的样子列出账套的凭证类别，每个类别一行，"
                                           "字段（类别字、名称、限制类型、限制科目）以 TAB 分隔。"));
    CommandLine &line = command.Line();
    command.AddLedgerOption();
    command.AddOperatorOption(QStringLiteral("操作员（默认 demo）"));
    line.AddNote(QStringLiteral("账套中的控制字符转义后输出，每个类别总是一行：反斜杠写作 \\\\，TAB、换行、回车写作\n"
                                "\\t、\\n、\\r，其他控制字符写作 \\xHH（如 ESC 为 \\x1b），行/段分隔符与双向文字控制符写作 \\uHHHH。"));
    line.AddNote(QStringLiteral("退出码：0 完成，1 失败（stderr 一行，带错误号），2 参数错误。"));
    command.AddVerboseOption();
    if (const auto code = command.Parse())
        return *code;

    return command.Run(HeadlessCommand::Application::Core, [&] {
        VcatListing &listing = ComponentLoader().Listing();
        QByteArray text;
        const ledger::LedgerSession session = command.OpenSession();
        for (const QStringList &row : listing.ListCategories(session.ledger)) {
            QStringList fields;
            fields.reserve(row.size());
            for (const QString &field : row)
                fields << ledger::EscapeControls(field);
            text += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
        }
        // Nothing is printed before the whole list was read: a failure never leaves half a list.
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        // Exit 0 only when the flush and the stream's error flag show that the output went out;
        // otherwise 1.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? ExitCode::Done : ExitCode::Failed;
    });
}

} // namespace vcat::app
