/*
 * Parses the arguments of the window command into OpenOptions and writes its help, which also
 * lists every command in the command table, the exit codes, and how PostgreSQL addresses and
 * passwords are read. Parse sets exitCode on every path: the help's or parse's own code, 2 for a
 * wrong value, and 0 on success. An option that is not given keeps the struct's default.
 */
#include "OpenOptions.h"

#include "ArgumentChecks.h"
#include "CommandLine.h"
#include "CommandTable.h"
#include "ConsoleLines.h"
#include "DemoLedgerLocation.h"
#include "DisplayText.h"
#include "ExitCodes.h"

namespace vcat::app {

namespace {

// One entry per row of the command table: the synopsis, then its summary indented on the next
// line.
QString OtherCommands()
{
    QString text = QStringLiteral("其他命令：");
    for (const Command &command : CommandTable())
        text += QStringLiteral("\n  vcatset %1\n      %2")
                    .arg(QString::fromUtf8(command.synopsis), QString::fromUtf8(command.summary));
    return text + QStringLiteral("\n  每个命令的选项见 vcatset 命令 --help。");
}

} // namespace

std::optional<OpenOptions> OpenOptions::Parse(const QStringList &args, int &exitCode)
{
    CommandLine line(QStringLiteral("[--ledger URL] [--operator NAME] [--entry refdirect|showform] [--date YYYY-MM-DD] "
                                    "[--verbose]"),
                     QStringLiteral("打开凭证类别设置窗口。"));
    line.AddOption(QStringLiteral("ledger"), QStringLiteral("URL"),
                   QStringLiteral("SQLite 文件（sqlite:PATH 或 PATH）、postgresql://user@host:port/db\n"
                                  "                       或连接服务 service=NAME（postgresql:///?service=NAME）；\n"
                                  "                       默认为演示账套 %1，首次启动时新建（空）")
                       .arg(DemoLedgerPath()));
    line.AddOption(QStringLiteral("operator"), QStringLiteral("NAME"), QStringLiteral("登录的操作员（默认 demo）"));
    line.AddOption(QStringLiteral("entry"), QStringLiteral("WAY"),
                   QStringLiteral("refdirect：检查权限并加功能锁（默认）；showform：先检查权限，不加锁"));
    line.AddOption(QStringLiteral("date"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("操作日期（默认今天）"));
    line.AddOption(QStringLiteral("verbose"), QString(), QStringLiteral("失败时再给一行开发者详情（操作、语句、数据库原文）"));
    line.AddNote(QStringLiteral("Qt 自身的选项（如 -platform offscreen、-style fusion、-reverse）照常有效。"));
    line.AddNote(OtherCommands());
    line.AddNote(QStringLiteral("退出码：0 完成，1 失败（stderr 一行，带错误号，窗口中显示过的失败也算），\n"
                                "2 参数错误，3 被拒绝（没有权限或功能被锁定），\n"
                                "4 发现问题（audit 查出问题、history --verify 记录不完整、import 未全部引入、book 有凭证未记）。"));
    line.AddNote(QStringLiteral("环境变量：VCAT_PLUGIN_PATH 指定插件文件或其目录；VCAT_AUTOCLOSE_MS=N 供脚本和测试用：\n"
                                "每 N 毫秒把当前模态窗口打印为一行 'autoclose: <类名> [<标题>] <正文>' 并像按 Esc 一样关闭。"));
    line.AddNote(QStringLiteral("连接 PostgreSQL：地址按 libpq 的读法，其中的 ?host=（主机或套接字目录）、?hostaddr=（数字地址）、\n"
                                "?port=、?user=、?dbname= 优先，连接就去那里；其他参数（如 password）和多台服务器的列表不接受。\n"
                                "地址中没写的主机、端口、用户和数据库取自连接服务（service=NAME，\n"
                                "服务文件为 PGSERVICEFILE 或 ~/.pg_service.conf）或 PGHOST、PGHOSTADDR、PGPORT、PGUSER。\n"
                                "密码从不写在地址里：取自 VCAT_PG_PASSWORD，\n"
                                "或 libpq 自己的来源（PGPASSWORD、PGPASSFILE 或 ~/.pgpass，该文件权限须为 0600）；\n"
                                "密码只发给命令行指定的服务器（libpq 连同上述环境变量解析出的主机、hostaddr、端口和用户），\n"
                                "账套里保存的地址解析后不是这台服务器的，得不到密码。"));
    // A value from the line's parse means the help or an argument error was already printed; its
    // code is handed back and no options are made.
    if (const auto code = line.Parse(args)) {
        exitCode = *code;
        return std::nullopt;
    }
    // exitCode is set to 2 up front so that each early return below reports a wrong argument; only
    // the end sets it back to 0.
    exitCode = ExitCode::BadArguments;
    OpenOptions options;
    // An absent --ledger leaves the URL empty, which stands for the demo ledger; a given one is
    // checked by LedgerUrlProblem before anything reads it.
    if (line.IsSet(QStringLiteral("ledger"))) {
        options.ledgerUrl = line.Value(QStringLiteral("ledger"));
        if (const QString problem = LedgerUrlProblem(options.ledgerUrl); !problem.isEmpty()) {
            ArgumentLine(problem);
            return std::nullopt;
        }
    }
    if (line.IsSet(QStringLiteral("operator")))
        options.operatorName = line.Value(QStringLiteral("operator"));
    if (line.IsSet(QStringLiteral("entry"))) {
        // Only the two exact words are accepted; anything else is quoted in the error line and
        // ends with 2.
        const QString way = line.Value(QStringLiteral("entry"));
        if (way == QLatin1String("refdirect"))
            options.entry = EntryWay::RefDirect;
        else if (way == QLatin1String("showform"))
            options.entry = EntryWay::ShowForm;
        else {
            ArgumentLine(QStringLiteral("--entry 只能是 refdirect 或 showform，而不是 %1").arg(ledger::QuoteName(way)));
            return std::nullopt;
        }
    }
    if (line.IsSet(QStringLiteral("date"))) {
        const QString text = line.Value(QStringLiteral("date"));
        // The text must parse as a real date; otherwise it is quoted back and the command ends
        // with 2.
        const auto date = ParseDateArgument(text);
        if (!date) {
            ArgumentLine(QStringLiteral("--date 要一个真实的日期 YYYY-MM-DD，而不是 %1").arg(ledger::QuoteName(text)));
            return std::nullopt;
        }
        options.operateDate = *date;
    }
    // --verbose is only recorded here; RunOpen passes it to SetVerbose.
    options.verbose = line.IsSet(QStringLiteral("verbose"));
    exitCode = ExitCode::Done;
    return options;
}

} // namespace vcat::app
