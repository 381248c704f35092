/*
 * Runs the `audit` command: it declares the options, checks them before any ledger is opened, then
 * inside HeadlessCommand::Run opens the session, checks period and sign against the ledger and
 * asks the VcatAudit service for numbering findings (--gaps) or for category restriction breaches.
 * Every output line goes into one buffer that reaches stdout only at the end, so the exit code
 * (Done, Found, Failed or BadArguments) is settled before anything is printed. The CSV target is
 * checked twice: against the URL before the session, and against the opened ledger's database
 * files after it.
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
#include "VcatAudit.h"

#include <cstdio>

namespace vcat::app {

namespace {

// Fields from the ledger stay one field each: control characters are escaped as in `list`.
QByteArray Line(const QStringList &fields)
{
    QStringList escaped;
    for (const QString &f : fields)
        escaped << ledger::EscapeControls(f);
    return escaped.join(QLatin1Char('\t')).toUtf8() + '\n';
}

// Writes the whole buffer in one call and flushes. A flush or stream error turns any result into
// Failed. Otherwise found picks Found over Done, so an audit with nothing to report exits Done and
// prints nothing.
int Print(const QByteArray &text, bool found)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return ExitCode::Failed;
    return found ? ExitCode::Found : ExitCode::Done;
}

} // namespace

int RunAudit(int argc, char *argv[])
{
    HeadlessCommand command(argc, argv,
                            "audit",
                            QStringLiteral("列出违反所属凭证类别限制的已存凭证；加 --gaps 则列出凭证号的断号与重号。"));
    CommandLine &line = command.Line();
    command.AddLedgerOption();
    command.AddOperatorOption(QStringLiteral("操作员（默认 demo）"));
    line.AddOption(QStringLiteral("sign"), QStringLiteral("SIGN"), QStringLiteral("只查这个凭证类别"));
    line.AddOption(QStringLiteral("period"), QStringLiteral("N"), QStringLiteral("只查这个会计期间（从 1 起）"));
    line.AddOption(QStringLiteral("csv"), QStringLiteral("FILE"),
                   QStringLiteral("另把违反限制的凭证写成 CSV（UTF-8，带 BOM）；FILE 为 - 或 /dev/stdout 时 CSV 代替"
                                  "各行写到标准输出。FILE 不能是账套数据库文件或其附属文件（退出码 2）"));
    line.AddOption(QStringLiteral("gaps"), QString(), QStringLiteral("检查凭证号：每期每类缺的号（区间）与重号"));
    line.AddNote(QStringLiteral("规则：期间、类别字、凭证号相同的分录是一张凭证；科目是限制科目或其下级科目的分录算在限制科目上。"
                                "借方必有：要有限制科目上借方金额不为零的分录；贷方必有：要有限制科目上贷方金额不为零的分录；"
                                "凭证必有：要有限制科目上的分录；凭证必无：不能有限制科目上的分录；无限制的类别不查。"));
    line.AddNote(QStringLiteral("每张违反限制的凭证一行（期间、类别字、凭证号、日期、违反的限制、科目，"
                                "TAB 分隔），之后每个类别一行（检查与违反的张数）。"));
    line.AddNote(QStringLiteral("退出码：0 未发现问题，4 发现问题，1 失败（stderr 一行，带错误号），2 参数错误。"));
    command.AddVerboseOption();
    if (const auto code = command.Parse())
        return *code;
    // The period check inside Run only happens when filter.period > 0, so a given --period must
    // parse and be at least 1. For example, "0" or "abc" is refused here with exit code 2.
    AuditFilter filter;
    filter.sign = line.Value(QStringLiteral("sign"));
    if (line.IsSet(QStringLiteral("period"))) {
        bool ok = false;
        filter.period = line.Value(QStringLiteral("period")).toInt(&ok);
        if (!ok || filter.period < 1) {
            ArgumentLine(QStringLiteral("--period 要一个从 1 起的期间号"));
            return ExitCode::BadArguments;
        }
    }
    const bool gaps = line.IsSet(QStringLiteral("gaps"));
    const QString csv = line.Value(QStringLiteral("csv"));
    // IsSet is tested rather than the value, so even an empty "--csv=" together with --gaps is
    // refused. Only the restriction result has a CSV writer.
    if (gaps && line.IsSet(QStringLiteral("csv"))) {
        ArgumentLine(QStringLiteral("--csv 只写违反限制的凭证，不能与 --gaps 同用"));
        return ExitCode::BadArguments;
    }
    // This first check needs only the ledger URL. The database files are known only after
    // OpenSession, which is why the target is checked again inside Run.
    if (!csv.isEmpty() && RefusedOutputFile(OutputFileProblem(csv, command.Url())))
        return ExitCode::BadArguments;

    return command.Run(HeadlessCommand::Application::Core, [&] {
        VcatAudit &audit = ComponentLoader().Audit();
        QByteArray text;
        bool found = false;
        const ledger::LedgerSession session = command.OpenSession();
        QString problem;
        // Period and sign are checked against the opened ledger. The sign check is skipped once a
        // period problem is found, so at most one argument line is written.
        if (filter.period > 0)
            problem = PeriodProblem(*session.ledger, filter.period);
        if (problem.isEmpty() && !filter.sign.isEmpty())
            problem = SignProblem(ComponentLoader().Listing(), session.ledger, filter.sign);
        if (!problem.isEmpty()) {
            ArgumentLine(problem);
            return ExitCode::BadArguments;
        }
        if (!csv.isEmpty() && RefusedOutputFile(OutputTargetProblem(csv, session.ledger->DatabaseFiles())))
            return ExitCode::BadArguments;
        if (gaps) {
            // With --gaps each numbering line is escaped as a single field, and found means there
            // was at least one finding.
            const QList<NumberingFinding> findings = audit.CheckNumbering(session.ledger, filter);
            for (const QString &l : audit.NumberingLines(session.ledger, findings))
                text += ledger::EscapeControls(l).toUtf8() + '\n';
            found = !findings.isEmpty();
        } else {
            const RestrictionAudit result = audit.CheckRestrictions(session.ledger, filter);
            for (const QStringList &row : audit.RestrictionRows(session.ledger, result))
                text += Line(row);
            found = !result.breaches.isEmpty();
            QString error;
            // The CSV is written after the lines are built. A failed write reports error number
            // Other and exits Failed before anything reaches stdout.
            if (!csv.isEmpty() && !audit.WriteRestrictionCsv(session.ledger, result, csv, error)) {
                FailureLine(DataErrorNumber::Other, error);
                return ExitCode::Failed;
            }
            // The CSV on standard output stands for the lines.
            if (IsStandardOutput(csv))
                text.clear();
        }
        // Nothing is printed before the whole audit was read: a failure never leaves half a list.
        return Print(text, found);
    });
}

} // namespace vcat::app
