/*
 * Runs the import command: it copies the voucher categories that the target ledger lacks from a
 * --from ledger and prints one escaped line for each category. Both URLs are checked before Run;
 * inside it the target session opens first, then the source, and the import component does the
 * work under the target's login. RefuseForWantOfPrivilege makes a server refusal for want of a
 * privilege end with 3, as the component's own refusal does.
 */
#include "Commands.h"

#include "ArgumentChecks.h"
#include "ComponentLoader.h"
#include "ConsoleLines.h"
#include "ExitCodes.h"
#include "HeadlessCommand.h"
#include "VcatImport.h"

#include <cstdio>

namespace vcat::app {

int RunImport(int argc, char *argv[])
{
    HeadlessCommand command(argc, argv, "import",
                            QStringLiteral("把另一个账套（--from）中本账套没有的凭证类别（按类别字）引入本账套（--ledger），"
                                           "带名称、限制类型、限制科目，按来源的顺序排在本账套已有类别之后。"));
    CommandLine &line = command.Line();
    line.AddOption(QStringLiteral("from"), QStringLiteral("URL"),
                   QStringLiteral("来源账套：") + HeadlessCommand::LedgerAddressText() + QStringLiteral("，只读取"));
    command.AddLedgerOption(QStringLiteral("引入到的账套：") + HeadlessCommand::LedgerAddressText());
    command.AddOperatorOption(QStringLiteral("操作员（默认 demo），两个账套中都要有；在本账套要有凭证类别设置的权限"));
    line.AddNote(QStringLiteral("在本账套取得凭证类别设置的功能锁，在一个事务中写入，每个引入的类别记一条“引入”变更记录。"
                                "来源与本账套可以是不同的数据库（SQLite 与 PostgreSQL）。"));
    line.AddNote(QStringLiteral("每个类别按凭证类别设置窗口的规则检查，如同在表格中输入：类别字和名称去掉首尾空白、转为大写后保存（行中说明）；"
                                "窗口不接受的（为空、含#或\"、与已有类别重复、含控制字符、类别字超过2个字符、名称超过14个字符、"
                                "限制类型未知或存的不是整数（如 4.6、文本）、科目重复）不引入，行中给出原因（来源的值照存的写出）。"
                                "来源（SQLite 文件）中类别字或名称含无效的 UTF-8 字节的类别不引入，各占一行，不作任何改写。"));
    line.AddNote(QStringLiteral("每个引入或未引入的类别一行，TAB 分隔：结果、类别字、名称、原因。本账套科目表中没有的限制科目不带入；"
                                "去掉后有限制的类别没有科目了，则不引入。本账套已有的类别字保持原样，与来源不同时列出；"
                                "本账套已有同名的其他类别时不引入。引入的类别排在本账套已有类别之后，按来源的顺序。"));
    line.AddNote(QStringLiteral("退出码：0 来源的类别都已在本账套且相同，4 有类别未引入、按规则改写、少了科目或与来源不同，"
                                "3 没有权限（操作员没有凭证类别设置的权限，或数据库拒绝了登录角色的权限，错误 3033）或功能锁被占用（未作任何改动），1 失败（stderr 一行，带错误号；未作任何改动），2 参数错误。"));
    command.AddVerboseOption();
    command.RefuseForWantOfPrivilege();
    if (const auto code = command.Parse())
        return *code;
    // Parse reads only --ledger, so --from is required and checked here, before anything is
    // opened.
    const QString from = line.Value(QStringLiteral("from"));
    if (from.isEmpty()) {
        ArgumentLine(QStringLiteral("要用 --from 给出来源账套"));
        return ExitCode::BadArguments;
    }
    // As --ledger: a FIFO, device or folder is refused before anything reads it.
    if (const QString problem = LedgerUrlProblem(from); !problem.isEmpty()) {
        ArgumentLine(problem);
        return ExitCode::BadArguments;
    }

    return command.Run(HeadlessCommand::Application::Core, [&] {
        VcatImport &import = ComponentLoader().Import();
        const ledger::LedgerSession target = command.OpenSession();
        // The source is opened with ledger::OpenSession directly, so a missing source file does
        // not get the target's hint about vcatset init.
        const ledger::LedgerSession source = ledger::OpenSession(from, line.OperatorName(), QDate::currentDate());
        const ImportResult result = import.ImportCategories(source.ledger, target.ledger, target.login);
        // A refusal prints its notice and no lines, ending with 3.
        if (result.status == ImportResult::Status::Refused) {
            NoticeLine(result.refusal);
            return ExitCode::Refused;
        }
        QByteArray text;
        for (const QStringList &l : result.lines)
            text += EscapedLine(l);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        // A failed write to stdout ends with 1 even though the import itself has finished.
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return ExitCode::Failed;
        // Whole ends with 0; any category skipped, rewritten or differing ends with 4.
        return result.status == ImportResult::Status::Whole ? ExitCode::Done : ExitCode::Found;
    });
}

} // namespace vcat::app
