/*
 * Implements the init subcommand. Parse turns the arguments into a URL and a demo kind.
 * RunInitLedger notes whether the SQLite file is new, then opens or creates the database. It
 * refuses a database that already holds ledger tables, writes the demo ledger and prints a summary
 * of table counts. On a DataError, a SQLite file that this run brought into being is removed
 * again.
 */
#include "InitLedgerCommand.h"

#include "ConnectionUrl.h"
#include "DemoLedger.h"
#include "LedgerSchema.h"

#include <QFile>

#include <optional>

namespace vcat::ledger {

namespace {

const QString kUsage = QStringLiteral("usage: vcatset init --ledger URL [--demo empty|populated]");

struct InitArgs {
    QString url;
    DemoKind kind = DemoKind::Empty;
};

// Accepts "--name value" and "--name=value".
std::optional<InitArgs> Parse(const QStringList &args, QString &problem)
{
    InitArgs parsed;
    QString demo = QStringLiteral("empty");
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args.at(i);
        QString value;
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        // Only "--name=value" splits at the first '='. Any other argument takes the next one as
        // its value, so a trailing "--demo" gets an empty value and fails the check below.
        // Repeated options keep their last value.
        if (name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        } else if (i + 1 < args.size()) {
            value = args.at(++i);
        }
        if (name == QLatin1String("--ledger"))
            parsed.url = value;
        else if (name == QLatin1String("--demo"))
            demo = value;
        else {
            // A stray word such as "populated" with no option before it ends up here as the
            // unknown name.
            problem = QStringLiteral("unknown argument %1").arg(name);
            return std::nullopt;
        }
    }
    // A URL of blanks only counts as missing.
    if (parsed.url.trimmed().isEmpty()) {
        problem = QStringLiteral("--ledger URL is required");
        return std::nullopt;
    }
    // The demo kind is checked after the loop, so only the final --demo value matters.
    if (demo == QLatin1String("populated"))
        parsed.kind = DemoKind::Populated;
    else if (demo != QLatin1String("empty")) {
        problem = QStringLiteral("--demo takes empty or populated");
        return std::nullopt;
    }
    return parsed;
}

// A SQLite file that did not exist before this run; removed again when the run fails.
QString NewSqliteFile(const QString &url)
{
    const data::ConnectionUrl parsed = data::ConnectionUrl::Parse(url);
    // PostgreSQL URLs and existing files give an empty path, so a failed run never removes a
    // database that was already there.
    if (parsed.engine == data::Engine::Sqlite && !QFile::exists(parsed.path))
        return parsed.path;
    return {};
}

void Summarise(data::SqlDatabase &db, QTextStream &out)
{
    auto count = [&db](const QString &table) {
        return db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    };
    // Vouchers are counted as distinct (period, sign, number) triples because each voucher is
    // stored as one row per line.
    const int vouchers = db.QueryValue(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT DISTINCT iperiod, csign, ino_id FROM GL_accvouch) v")).toInt();
    out << "created ledger " << db.DisplayUrl() << '\n'
        << "  account set " << Demo::ZtNum << ' ' << Demo::UnitName << ", fiscal year "
        << db.QueryValue(QStringLiteral("SELECT MAX(iYear) FROM sys_accountset")).toInt() << ", "
        << count(QStringLiteral("GL_period")) << " periods\n"
        << "  chart of accounts: " << count(QStringLiteral("GL_chart")) << " accounts\n"
        << "  voucher categories: " << count(QStringLiteral("dsign")) << ", vouchers: " << vouchers
        << " (" << count(QStringLiteral("GL_accvouch")) << " lines)\n"
        << "  operators: " << Demo::Operator << " (right " << Demo::CategoryFunction << "), " << Demo::Guest
        << " (no rights)\n";
}

} // namespace

int RunInitLedger(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString problem;
    const auto parsed = Parse(args, problem);
    if (!parsed) {
        err << "vcatset init: " << problem << '\n' << kUsage << '\n';
        return 2;
    }
    QString created;
    try {
        // Taken before opening, since opening may itself bring the file into being.
        created = NewSqliteFile(parsed->url);
        auto db = data::SqlDatabase::OpenOrCreate(parsed->url);
        // Checked here as well, so the refusal is a plain message with exit code 1. It returns
        // before the catch, so nothing is removed.
        if (HoldsAnyLedgerTable(*db)) {
            err << "vcatset init: " << db->DisplayUrl() << " already holds a ledger; nothing was changed\n";
            return 1;
        }
        CreateDemoLedger(*db, parsed->kind);
        Summarise(*db, out);
        return 0;
    } catch (const DataError &e) {
        // Removal also covers a failure inside CreateDemoLedger after the file was opened, such as
        // a schema or insert error.
        if (!created.isEmpty())
            QFile::remove(created);
        err << "vcatset init: " << e.Description() << '\n';
        return 1;
    }
}

} // namespace vcat::ledger
