/*
 * Wraps QCommandLineParser for a single command. The constructor registers -h/--help, AddOption
 * and AddNote collect the option lines and paragraphs that HelpText lays out, and Parse runs the
 * parser and then Problem, which turns the outcome into one Chinese argument line. m_names holds
 * every option name so that single-dash spellings can be spotted, and m_valueOptions holds the
 * options that take a value, for the missing-value and repeated-value checks. LedgerUrl and
 * OperatorName read the parsed result, so Parse must run before them.
 */
#include "CommandLine.h"

#include "ArgumentChecks.h"
#include "ConsoleLines.h"
#include "DisplayText.h"
#include "ExitCodes.h"

#include <cstdio>

namespace vcat::app {

namespace {

// Every argument echoed back in a message goes through ledger::QuoteName with a limit of 64.
QString Quoted(const QString &arg) { return ledger::QuoteName(arg, 64); }

} // namespace

CommandLine::CommandLine(const QString &synopsis, const QString &description)
    : m_synopsis(synopsis), m_description(description)
{
    // "-abc" as three short options: we have only -h, so a single-dash word never passes.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options after a positional word are still parsed as options, so only the positional word
    // itself is reported as extra.
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    m_names << QStringLiteral("help");
    // Heads are padded to 23 characters so the descriptions line up. leftJustified does not
    // truncate, so a longer head stays whole and its description follows it directly.
    m_optionLines << QStringLiteral("  -h, --help").leftJustified(23) + QStringLiteral("显示本说明");
}

void CommandLine::AddOption(const QString &name, const QString &valueName, const QString &description)
{
    m_parser.addOption(QCommandLineOption(name, description, valueName));
    m_names << name;
    // An empty valueName makes a switch. Only value options are checked for a missing or repeated
    // value.
    if (!valueName.isEmpty())
        m_valueOptions << name;
    QString head = QStringLiteral("  --") + name;
    if (!valueName.isEmpty())
        head += QLatin1Char(' ') + valueName;
    m_optionLines << head.leftJustified(23) + description;
}

void CommandLine::AddNote(const QString &text) { m_notes << text; }

QString CommandLine::HelpText() const
{
    // The help is laid out as the usage line, the description, the option lines, then each note as
    // its own paragraph.
    QString text = QStringLiteral("用法：vcatset %1\n%2\n\n选项：\n").arg(m_synopsis, m_description);
    text += m_optionLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (const QString &note : m_notes)
        text += QLatin1Char('\n') + note + QLatin1Char('\n');
    return text;
}

QString CommandLine::Problem(const QStringList &args) const
{
    // Only the words before "--" are inspected; everything after it is positional.
    for (const QString &arg : args) {
        if (arg == QLatin1String("--"))
            break;
        // QCommandLineParser would read "-ledger" as -l -e -d ...: say what was meant instead.
        if (arg.size() > 2 && arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QLatin1String("--"))) {
            // For example, "-ledger=x" gives the name "ledger", which is known, so the message
            // suggests --ledger; "-xyz" gives "xyz" and is reported as unknown. Two-character
            // words such as "-h" skip this check and are left to the parser.
            const QString name = arg.mid(1).section(QLatin1Char('='), 0, 0);
            if (m_names.contains(name))
                return QStringLiteral("选项要写两个横线：--%1，而不是 %2").arg(name, Quoted(arg));
            return QStringLiteral("未知选项 %1").arg(Quoted(arg));
        }
    }
    // Only the first unknown name is reported. A one-letter name is shown with one dash and a
    // longer one with two.
    if (!m_parser.unknownOptionNames().isEmpty()) {
        const QString name = m_parser.unknownOptionNames().constFirst();
        return QStringLiteral("未知选项 %1%2").arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                                                   Quoted(name));
    }
    // This check runs before errorText so the message names the option in this program's own
    // words.
    for (const QString &name : m_valueOptions) {
        // A value option as the last word is the only way QCommandLineParser lacks a value.
        if (!args.isEmpty() && args.constLast() == QLatin1String("--") + name)
            return QStringLiteral("选项 --%1 缺少取值").arg(name);
    }
    if (!m_parser.errorText().isEmpty())
        return m_parser.errorText();
    const QStringList extra = m_parser.positionalArguments();
    if (!extra.isEmpty())
        return QStringLiteral("多余的参数 %1").arg(Quoted(extra.constFirst()));
    // QCommandLineParser keeps every value of a repeated option and value() returns the last one,
    // so giving --sign twice is refused instead of one value being dropped.
    for (const QString &name : m_valueOptions) {
        if (m_parser.values(name).size() > 1)
            return QStringLiteral("选项 --%1 只能给一次").arg(name);
    }
    return {};
}

std::optional<int> CommandLine::Parse(const QStringList &args)
{
    // QCommandLineParser takes the program name first.
    const bool parsed = m_parser.parse(QStringList{QStringLiteral("vcatset")} + args);
    // Problem runs even when parsing failed, so its more specific message wins. errorText is used
    // only when Problem found nothing.
    const QString problem = Problem(args);
    if (!problem.isEmpty() || !parsed) {
        ArgumentLine(problem.isEmpty() ? m_parser.errorText() : problem);
        return ExitCode::BadArguments;
    }
    // --help is honoured only after every check has passed, so a bad argument next to --help still
    // exits 2.
    if (m_parser.isSet(QStringLiteral("help"))) {
        const QByteArray help = HelpText().toUtf8();
        std::fwrite(help.constData(), 1, size_t(help.size()), stdout);
        std::fflush(stdout);
        return ExitCode::Done;
    }
    return std::nullopt;
}

std::optional<QString> CommandLine::LedgerUrl() const
{
    // A missing --ledger and a URL that LedgerUrlProblem rejects both write one argument line and
    // give nullopt.
    if (!IsSet(QStringLiteral("ledger"))) {
        ArgumentLine(QStringLiteral("缺少 --ledger URL"));
        return std::nullopt;
    }
    const QString url = Value(QStringLiteral("ledger"));
    if (const QString problem = LedgerUrlProblem(url); !problem.isEmpty()) {
        ArgumentLine(problem);
        return std::nullopt;
    }
    return url;
}

QString CommandLine::OperatorName() const
{
    return IsSet(QStringLiteral("operator")) ? Value(QStringLiteral("operator")) : QStringLiteral("demo");
}

QStringList ArgumentsOf(int argc, char *argv[])
{
    QStringList args;
    // argv[0] is skipped, and each word is decoded with the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

} // namespace vcat::app
