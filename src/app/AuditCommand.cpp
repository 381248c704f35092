#include "Commands.h"

#include "ComponentLoader.h"
#include "DataError.h"
#include "LedgerSession.h"
#include "VcatAudit.h"

#include <QCommandLineParser>
#include <QDate>
#include <QTextStream>

#include <cstdio>

namespace vcat::app {
namespace {

const char kUsage[] = "usage: vcatset audit --ledger URL [--operator NAME] [--sign SIGN] [--period N] "
                      "[--csv FILE] [--gaps]";

// Exit codes: as the other commands, and 4 when the audit found something.
constexpr int kNothingFound = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
constexpr int kFound = 4;

void Line(const QString &text) { std::fprintf(stderr, "vcatset: %s\n", text.toUtf8().constData()); }

int Usage(const QString &problem)
{
    if (!problem.isEmpty())
        Line(problem);
    Line(QString::fromLatin1(kUsage));
    return kBadArguments;
}

struct AuditOptions {
    QString url;
    QString operatorName = QStringLiteral("demo");
    AuditFilter filter;
    QString csv;
    bool gaps = false;
};

// Empty when the arguments are usable, else what is wrong with them.
QString Parse(const QStringList &args, AuditOptions &o)
{
    QCommandLineParser parser;
    const QCommandLineOption ledger(QStringLiteral("ledger"), QString(), QStringLiteral("URL"));
    const QCommandLineOption op(QStringLiteral("operator"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption sign(QStringLiteral("sign"), QString(), QStringLiteral("SIGN"));
    const QCommandLineOption period(QStringLiteral("period"), QString(), QStringLiteral("N"));
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption gaps(QStringLiteral("gaps"));
    parser.addOptions({ledger, op, sign, period, csv, gaps});
    if (!parser.parse(QStringList{QStringLiteral("vcatset audit")} + args))
        return parser.errorText();
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
    o.url = parser.value(ledger);
    if (o.url.isEmpty())
        return QStringLiteral("--ledger is required");
    if (parser.isSet(op))
        o.operatorName = parser.value(op);
    o.filter.sign = parser.value(sign);
    if (parser.isSet(period)) {
        bool ok = false;
        o.filter.period = parser.value(period).toInt(&ok);
        if (!ok || o.filter.period < 1)
            return QStringLiteral("--period wants a period number from 1");
    }
    o.csv = parser.value(csv);
    o.gaps = parser.isSet(gaps);
    if (o.gaps && parser.isSet(csv))
        return QStringLiteral("--csv lists breaking vouchers, not numbering (drop --gaps or --csv)");
    return {};
}

VcatAudit *LoadAudit(QString &error)
{
    static ComponentLoader loader;
    auto *audit = qobject_cast<VcatAudit *>(loader.Root(error));
    if (!audit && error.isEmpty())
        error = QStringLiteral("the VcatSet plugin offers no audit");
    return audit;
}

} // namespace

int RunAudit(const QStringList &args)
{
    AuditOptions o;
    const QString problem = Parse(args, o);
    if (!problem.isEmpty())
        return Usage(problem);

    QString error;
    VcatAudit *audit = LoadAudit(error);
    if (!audit) {
        Line(error);
        return kFailed;
    }
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    try {
        const ledger::LedgerSession session = ledger::OpenSession(o.url, o.operatorName, QDate::currentDate());
        if (o.gaps) {
            const QList<NumberingFinding> findings = audit->CheckNumbering(session.ledger, o.filter);
            for (const QString &line : audit->NumberingLines(session.ledger, findings))
                out << line << '\n';
            return findings.isEmpty() ? kNothingFound : kFound;
        }
        const RestrictionAudit found = audit->CheckRestrictions(session.ledger, o.filter);
        for (const QString &line : audit->RestrictionLines(session.ledger, found))
            out << line << '\n';
        out.flush();
        if (!o.csv.isEmpty() && !audit->WriteRestrictionCsv(session.ledger, found, o.csv, error)) {
            Line(QStringLiteral("%1: %2").arg(o.csv, error));
            return kFailed;
        }
        return found.breaches.isEmpty() ? kNothingFound : kFound;
    } catch (const DataError &e) {
        out.flush();
        Line(QStringLiteral("%1 %2").arg(e.Number()).arg(e.Description()));
        return kFailed;
    }
}

} // namespace vcat::app
