/*
 * Runs the history command: it registers the options, refuses argument combinations that need no
 * ledger to judge, and then, inside HeadlessCommand::Run, opens the session and either verifies
 * the hash chain or lists the change records, also as CSV if asked. Output is built in one buffer
 * and written only when the work is done, and Print turns a failed write into exit code 1. The CSV
 * target is checked twice: against the URL before anything opens, then against the opened ledger's
 * database files.
 */
#include "Commands.h"

#include "ArgumentChecks.h"
#include "ComponentLoader.h"
#include "ConsoleLines.h"
#include "DataError.h"
#include "DisplayText.h"
#include "ExitCodes.h"
#include "HeadlessCommand.h"
#include "LedgerArgumentChecks.h"
#include "OutputTarget.h"
#include "VcatHistory.h"

#include <QRegularExpression>

#include <cstdio>

namespace vcat::app {

namespace {

// Writes the whole buffer and returns code only when the flush and the stream's error flag show
// that the write went through; otherwise 1, so a full disk or a closed pipe is not reported as
// success.
int Print(const QByteArray &text, int code)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return ExitCode::Failed;
    return code;
}

} // namespace

int RunHistory(int argc, char *argv[])
{
    HeadlessCommand command(argc, argv,
                            "history",
                            QStringLiteral("列出凭证类别的变更记录（谁在何时新增、修改、删除、排序、预置、引入了哪个类别），"
                                           "从最早的一条起；加 --verify 则检查记录的哈希链是否完整。"));
    CommandLine &line = command.Line();
    command.AddLedgerOption();
    command.AddOperatorOption(QStringLiteral("操作员（默认 demo）"));
    line.AddOption(QStringLiteral("sign"), QStringLiteral("SIGN"), QStringLiteral("只列变更前或变更后是这个类别字的记录"));
    line.AddOption(QStringLiteral("since"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("只列这一天及以后的记录"));
    line.AddOption(QStringLiteral("csv"), QStringLiteral("FILE"),
                   QStringLiteral("另把这些记录写成 CSV（UTF-8，带 BOM，有表头）；FILE 为 - 或 /dev/stdout 时 CSV 代替各行"
                                  "写到标准输出。FILE 不能是账套数据库文件或其附属文件（退出码 2）"));
    line.AddOption(QStringLiteral("verify"), QString(),
                   QStringLiteral("检查哈希链：完整时说共几条和链头（最后一条的序号:校验值）；否则指出第一条被改动、删除或插入的记录，"
                                  "或说明起始记录、整张表已丢失"));
    line.AddOption(QStringLiteral("head"), QStringLiteral("N:HASH"),
                   QStringLiteral("与 --verify 同用：另查记录是否仍到达这个链头（上次 --verify 打印、另行保存的），"
                                  "以发现被截短或改写的结尾"));
    line.AddNote(QStringLiteral("每条记录一行，TAB 分隔：序号、时间、操作员、操作、类别字，再是变更前与变更后的类别字、名称、"
                                "限制类型、限制科目、位置（没有的一边为空）。字段中的控制字符按 list 的方式转义。"
                                "每条记录带上一条的 SHA-256 校验值，连成一条链：改动、删除或插入记录，--verify 都能指出；"
                                "被截短的结尾要用另行保存的链头（--head）才能发现。"));
    line.AddNote(QStringLiteral("退出码：0 完成（--verify：记录完整），4 --verify 发现记录被改动、删除、插入、截短或整体丢失，"
                                "1 失败（stderr 一行，带错误号），2 参数错误。"));
    command.AddVerboseOption();
    if (const auto code = command.Parse())
        return *code;
    HistoryQuery query;
    query.sign = line.Value(QStringLiteral("sign"));
    // An unparsable --since ends with 2, quoting the text that was given.
    if (line.IsSet(QStringLiteral("since"))) {
        const std::optional<QDate> since = ParseDateArgument(line.Value(QStringLiteral("since")));
        if (!since) {
            ArgumentLine(QStringLiteral("--since %1 不是 YYYY-MM-DD 的日期").arg(line.Value(QStringLiteral("since"))));
            return ExitCode::BadArguments;
        }
        query.since = *since;
    }
    const bool verify = line.IsSet(QStringLiteral("verify"));
    const QString csv = line.Value(QStringLiteral("csv"));
    // --verify reads the whole chain, so a filter or a CSV given with it is refused with 2 before
    // the ledger is opened.
    if (verify && (line.IsSet(QStringLiteral("sign")) || line.IsSet(QStringLiteral("since")) || line.IsSet(QStringLiteral("csv")))) {
        ArgumentLine(QStringLiteral("--verify 检查全部记录，不能与 --sign、--since、--csv 同用"));
        return ExitCode::BadArguments;
    }
    HistoryHead kept;
    if (line.IsSet(QStringLiteral("head"))) {
        // The head must be 1 to 10 digits, a colon, then exactly 64 hex digits, for example 12:
        // followed by the 64-digit hash.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d{1,10}):([0-9a-fA-F]{64})$"))
                                              .match(line.Value(QStringLiteral("head")));
        // A well-formed --head without --verify is refused with the same line as a malformed one.
        if (!verify || !m.hasMatch()) {
            ArgumentLine(QStringLiteral("--head 要与 --verify 同用，写作 序号:校验值（64 位十六进制）"));
            return ExitCode::BadArguments;
        }
        // Ten digits at most always fit in a long long; the hash is lowercased so that the case of
        // the saved head does not matter.
        kept = {m.captured(1).toLongLong(), m.captured(2).toLower()};
    }
    // The URL alone can rule out some targets before opening; the ledger's actual database files
    // are known only after the session opens, hence the second check below.
    if (!csv.isEmpty() && RefusedOutputFile(OutputFileProblem(csv, command.Url())))
        return ExitCode::BadArguments;

    return command.Run(HeadlessCommand::Application::Core, [&] {
        VcatHistory &history = ComponentLoader().History();
        const ledger::LedgerSession session = command.OpenSession();
        if (verify) {
            const HistoryCheck check = history.VerifyHistory(session.ledger, kept);
            // The verdict text is escaped like listed fields; exit 0 when the chain is whole, 4
            // otherwise.
            return Print(ledger::EscapeControls(check.text).toUtf8() + '\n', check.whole ? ExitCode::Done : ExitCode::Found);
        }
        if (!csv.isEmpty() && RefusedOutputFile(OutputTargetProblem(csv, session.ledger->DatabaseFiles())))
            return ExitCode::BadArguments;
        const QList<QStringList> rows = history.HistoryRows(session.ledger, query);
        // A deleted category still has its entries; a sign with neither is a mistyped one.
        if (!query.sign.isEmpty() && rows.size() <= 1) {
            if (const QString problem = SignProblem(ComponentLoader().Listing(), session.ledger, query.sign);
                !problem.isEmpty()) {
                ArgumentLine(problem + QStringLiteral("，也没有它的变更记录"));
                return ExitCode::BadArguments;
            }
        }
        QString error;
        // The CSV is written before any line is printed, and a write error ends with 1 and the
        // writer's message.
        if (!csv.isEmpty() && !history.WriteHistoryCsv(session.ledger, rows, csv, error)) {
            FailureLine(DataErrorNumber::Other, error);
            return ExitCode::Failed;
        }
        QByteArray text;
        // The CSV on standard output stands for the lines; the lines carry no header.
        if (!IsStandardOutput(csv)) {
            for (const QStringList &row : rows.mid(1))
                text += EscapedLine(row);
        }
        // Nothing is printed before the whole history was read: a failure never leaves half of it.
        return Print(text, ExitCode::Done);
    });
}

} // namespace vcat::app
