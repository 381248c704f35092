/*
 * Runs the `book` command: it parses --csv and --encoding, then inside HeadlessCommand::Run opens
 * the ledger session and hands the file to ledger::BookCsvFile together with the ledger's period
 * calendar. Each refused voucher comes back through the callback and is written straight to stdout
 * as a TAB line; the summary line follows when booking ends. A file error exits BadArguments and a
 * stop part-way exits Failed. Otherwise the exit code is Found when any voucher was refused and
 * Done when none was.
 */
#include "Commands.h"

#include "ConsoleLines.h"
#include "CsvBooking.h"
#include "CsvReader.h"
#include "DisplayText.h"
#include "ExitCodes.h"
#include "HeadlessCommand.h"
#include "SqlDatabase.h"

#include <memory>

#include <cstdio>

namespace vcat::app {

int RunBook(int argc, char *argv[])
{
    HeadlessCommand command(argc, argv, "book",
                            QStringLiteral("把 CSV 文件里的凭证记入账套；每张凭证要么整张记入，要么一行也不记。"));
    CommandLine &line = command.Line();
    command.AddLedgerOption();
    command.AddOperatorOption(QStringLiteral("操作员（默认 demo）"));
    line.AddOption(QStringLiteral("csv"), QStringLiteral("FILE"),
                   QStringLiteral("凭证分录：UTF-8（可带 BOM）或 GB18030（GBK，中文电子表格存的“CSV（逗号分隔）”）。"
                                  "第一行是标题行“期间,类别字,凭证号,日期,科目,摘要,借方,贷方”，之后每行一条分录，正好 8 列；"
                                  "期间、类别字、凭证号相同的相邻各行是一张凭证。日期写 yyyy-MM-dd 或 yyyy/M/d，"
                                  "要在本账套该期间之内，一张凭证各行日期相同。每行借方、贷方只填一方，不能都填、都空或为 0。"
                                  "金额最多 13 位整数、2 位小数，不用指数写法、不带千位分隔符、前导零或前后空白；"
                                  "引号要整格括起（RFC 4180）。要读两遍，不能是管道、文件夹或 /proc 下的文件"));
    line.AddOption(QStringLiteral("encoding"), QStringLiteral("ENC"),
                   QStringLiteral("文件的编码：utf-8 或 gb18030（也可写 gbk 或 gb2312，按 GB18030 读）；不指定时按第一个含汉字等非 ASCII "
                                  "字符的行判断：是有效的 UTF-8 就按 UTF-8 读，否则按 GB18030 读"));
    line.AddNote(QStringLiteral("借贷不平、科目不在科目表中、凭证号已经记过、违反类别限制的凭证不记，每张一行（期间、类别字、"
                                "凭证号、原因，TAB 分隔）。几个人同时记同一个凭证号，只有一张记入，其余的以“已经记账”列出。"));
    line.AddNote(QStringLiteral("类别字超过 10 个字、科目超过 40 个字、摘要超过 120 个字、一行超过 65536 字节、"
                                "一张凭证超过 32767 行、多出或缺少的列、含控制字符（C0、C1、换行、双向文字控制符如 U+202E）"
                                "的类别字、科目或摘要、不存在的日期、不在其期间的日期、借贷合计都是 0 的凭证、按所用编码无效的"
                                "文字或 NUL 都是错行，什么也不记。空文件、没有标题行或只有标题行的文件也不记。"));
    line.AddNote(QStringLiteral("记完后在最后一行说记了几张凭证、几行分录，几张没有记。数据库中途断开时，错误一行说已记了"
                                "几张凭证、从哪一行哪一张凭证起没有记。"));
    line.AddNote(QStringLiteral("账套按 list、audit 的方式打开：账套设置中指定了账套地址（cLedgerUrl）时记入那个账套；"
                                "密码只发给 --ledger 指定的服务器。"));
    line.AddNote(QStringLiteral("退出码：0 全部记入，4 有凭证未记，1 失败（stderr 一行，带错误号，登录角色缺少数据库权限时为“错误 3033：没有权限：…”；检查后文件被改动时"
                                "说从第几行起没有记），2 参数错误或文件有错行（stderr 一行，带行号；什么也没记）。"));
    command.AddVerboseOption();
    if (const auto code = command.Parse())
        return *code;
    const QString csv = line.Value(QStringLiteral("csv"));
    // --csv is required. An empty value ("--csv=") is refused the same way as a missing option.
    if (csv.isEmpty()) {
        ArgumentLine(QStringLiteral("要用 --csv 指定凭证文件"));
        return ExitCode::BadArguments;
    }
    // Detect leaves the choice of encoding to the reader. The given name is lower-cased first, so
    // "UTF-8" or "GBK" in any case is accepted, and both gbk and gb2312 map to Gb18030.
    CsvReader::Encoding encoding = CsvReader::Encoding::Detect;
    if (line.IsSet(QStringLiteral("encoding"))) {
        const QString name = line.Value(QStringLiteral("encoding")).toLower();
        if (name == QLatin1String("utf-8"))
            encoding = CsvReader::Encoding::Utf8;
        else if (name == QLatin1String("gb18030") || name == QLatin1String("gbk") || name == QLatin1String("gb2312"))
            encoding = CsvReader::Encoding::Gb18030;
        else {
            ArgumentLine(QStringLiteral("--encoding 只能是 utf-8 或 gb18030（也可写 gbk 或 gb2312）"));
            return ExitCode::BadArguments;
        }
    }

    return command.Run(HeadlessCommand::Application::Core, [&] {
        // The ledger the settings name, with the password rules of every command.
        const ledger::LedgerSession session = command.OpenSession();
        // BookCsvFile works on the SQL database itself, so the ledger's database is cast to
        // data::SqlDatabase.
        const auto db = std::dynamic_pointer_cast<data::SqlDatabase>(session.ledger->LedgerDatabase());
        // printed starts true and stays true only while every fwrite, of each refusal line and of
        // the summary, wrote all its bytes. The trailing && keeps an earlier short write from
        // being forgotten after a later write succeeds.
        bool printed = true;
        const ledger::CsvBookingResult result = ledger::BookCsvFile(
            *db, csv, ledger::PeriodCalendar::Of(*session.ledger), encoding,
            [&printed](const ledger::Voucher &v, const QString &reason) {
                // Sign and reason are escaped, so a control character taken from the file cannot
                // split a refusal line or add a field to it.
                const QString text = QStringLiteral("%1\t%2\t%3\t%4\n")
                                         .arg(v.period)
                                         .arg(ledger::EscapeControls(v.sign))
                                         .arg(v.number)
                                         .arg(ledger::EscapeControls(reason));
                const QByteArray bytes = text.toUtf8();
                printed = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
                          && printed;
            });
        // A file error is reported on stderr with the file name in front and exits BadArguments;
        // no summary is printed.
        if (!result.fileError.isEmpty()) {
            NoticeLine(QStringLiteral("%1：%2").arg(csv, result.fileError));
            return ExitCode::BadArguments;
        }
        // stopped holds why booking ended part-way. stdout is flushed first so the refusal lines
        // already written come out before the stderr line.
        if (!result.stopped.isEmpty()) {
            std::fflush(stdout);
            NoticeLine(QStringLiteral("%1：%2").arg(csv, result.stopped));
            return ExitCode::Failed;
        }
        const QByteArray summary = QStringLiteral("已记 %1 张凭证（%2 行分录），未记 %3 张\n")
                                       .arg(result.booked)
                                       .arg(result.bookedLines)
                                       .arg(result.refused)
                                       .toUtf8();
        printed = std::fwrite(summary.constData(), 1, size_t(summary.size()), stdout) == size_t(summary.size()) && printed;
        // The exit is Failed if the flush fails or any write was short, even when every voucher
        // was booked.
        if (std::fflush(stdout) != 0 || !printed)
            return ExitCode::Failed;
        // For example, 3 vouchers booked and 1 refused gives a summary ending in 未记 1 张 and exits
        // Found.
        return result.refused > 0 ? ExitCode::Found : ExitCode::Done;
    });
}

} // namespace vcat::app
