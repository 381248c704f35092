/*
 * Runs the init command: it reads --ledger and --demo, then builds a demo ledger at the URL,
 * either empty or populated, and refuses a target that already has content. The URL goes to
 * InitDemoLedger unopened, since no ledger or operator exists yet, and the place created and a
 * summary are printed on stdout.
 */
#include "Commands.h"

#include "ConsoleLines.h"
#include "ExitCodes.h"
#include "HeadlessCommand.h"
#include "LedgerInit.h"

#include <cstdio>

namespace vcat::app {

int RunInit(int argc, char *argv[])
{
    HeadlessCommand command(argc, argv, "init",
                            QStringLiteral("在一个新文件或一个空数据库中建立演示账套；已有内容的文件或数据库一字不改。"));
    CommandLine &line = command.Line();
    command.AddLedgerOption(QStringLiteral("SQLite 文件（sqlite:PATH 或 PATH）或 postgresql://user@host:port/db 或 service=NAME"));
    line.AddOption(QStringLiteral("demo"), QStringLiteral("KIND"),
                   QStringLiteral("empty：没有凭证类别（默认）；populated：收付转三类和一年的凭证"));
    line.AddNote(QStringLiteral("PostgreSQL：只在不含任何用户对象（模式、表、视图、序列、类型、函数、大对象等）的数据库中建立；"
                                "建立账套的同一事务中收回 PUBLIC 对该数据库的 CONNECT 权限，此后只有属主、超级用户和另行授权的角色可以连接。"));
    line.AddNote(QStringLiteral("变更记录（dsign_history）随账套建立，以一条起始记录开头。PostgreSQL 上由超级用户运行时，"
                                "它归不能登录的角色 vcat_history（没有则建立）所有，放在同名模式中，属主在内谁也不能修改、删除或删掉它；"
                                "由其他角色运行时它留在 public 中，归该角色所有，数据库里的检查它自己可以撤掉；history --verify 仍能查出丢失的开头和（凭另存的链头）截短的结尾。"));
    line.AddNote(QStringLiteral("退出码：0 已建立，1 失败（stderr 一行，带错误号），2 参数错误或目标已有内容（未作任何改动）。"));
    command.AddVerboseOption();
    if (const auto code = command.Parse())
        return *code;
    // Without --demo the kind is empty; any word but the two ends with 2 before anything is
    // touched.
    const QString demo = line.IsSet(QStringLiteral("demo")) ? line.Value(QStringLiteral("demo")) : QStringLiteral("empty");
    if (demo != QLatin1String("empty") && demo != QLatin1String("populated")) {
        ArgumentLine(QStringLiteral("--demo 只能是 empty 或 populated"));
        return ExitCode::BadArguments;
    }

    return command.Run(HeadlessCommand::Application::Core, [&] {
        const ledger::InitResult result = ledger::InitDemoLedger(
            command.Url(), demo == QLatin1String("populated") ? ledger::DemoKind::Populated : ledger::DemoKind::Empty);
        // A target with content ends with 2 rather than 1, as the help says, because nothing was
        // changed.
        if (!result.created) {
            NoticeLine(QStringLiteral("%1 已有内容，只在新文件或空数据库中建立账套；未作任何改动").arg(result.where));
            return ExitCode::BadArguments;
        }
        // The summary lines from InitDemoLedger follow the first line, each ending with a newline.
        const QByteArray text = (QStringLiteral("已建立账套 %1\n").arg(result.where)
                                 + result.summary.join(QLatin1Char('\n')) + QLatin1Char('\n'))
                                    .toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
        return ExitCode::Done;
    });
}

} // namespace vcat::app
