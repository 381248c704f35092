// Category storage against its floors: the reads at the editor's open, the in-use check and
// the renumbering at its close.
#include "BareEditor.h"
#include "BenchLedgers.h"
#include "BenchRegistry.h"
#include "CategoryStore.h"
#include "PairRounds.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace vcat::bench {
namespace {

// Makes a forward-only query on the ledger's own connection; a failed prepare is only printed, and
// the query is returned anyway so the run goes on.
QSqlQuery Prepared(data::SqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db.Connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        std::fprintf(stderr, "vcat_bench: %s\n", qPrintable(q.lastError().text()));
    return q;
}

void Exec(QSqlQuery &q)
{
    if (!q.exec())
        std::fprintf(stderr, "vcat_bench: %s\n", qPrintable(q.lastError().text()));
}

// The floor of a renumbering: the given categories' rows rewritten by one statement per table.
void BulkRenumber(data::SqlDatabase &db, const QStringList &signs, const QList<int> &positions)
{
    // Builds one CASE clause for both tables. Example: signs {A,B}, positions {3,4} give "case
    // csign when ? then cast(? as integer) when ? then cast(? as integer) end where csign in
    // (?,?)" with params A,3,B,4,A,B.
    QString cases;
    QStringList marks;
    QVariantList params;
    for (int i = 0; i < signs.size(); ++i) {
        cases += QStringLiteral(" when ? then cast(? as integer)");
        marks.append(QStringLiteral("?"));
        params << signs.at(i) << positions.at(i);
    }
    // The IN list's placeholders follow all the CASE ones, so the signs are bound a second time in
    // the same order.
    for (const QString &s : signs)
        params << s;
    const QString set = QStringLiteral(" set isignseq = case csign") + cases + QStringLiteral(" end where csign in (")
                        + marks.join(QLatin1Char(',')) + QStringLiteral(")");
    // Both updates share one parameter list and run in one transaction, so dsign and GL_accvouch
    // are committed together.
    db.BeginTrans();
    db.Execute(QStringLiteral("update dsign") + set, params);
    db.Execute(QStringLiteral("update GL_accvouch") + set, params);
    db.CommitTrans();
}

void ReadCategories(benchmark::State &state, EngineLedgers e)
{
    // The subject opens the category sets and then reads the rows; the floor is one joined select
    // on the same connection; 30 rounds.
    BenchLedger &ledger = e.Big();
    ledger.Install();
    ReportPair(state, 30,
               Timed([] {
                   CategoryStore::OpenCategorySets();
                   benchmark::DoNotOptimize(CategoryStore::ReadCategoryRows().size());
               }),
               Timed([&ledger] { benchmark::DoNotOptimize(JoinedCategoryRows(ledger.Db().Connection()).size()); }));
}

void InUseCheck(benchmark::State &state, EngineLedgers e)
{
    BenchLedger &ledger = e.Big();
    ledger.Install();
    // Prepared once, outside the timed rounds; each floor round only binds, executes, fetches the
    // first row and calls finish() so the next exec starts from a released result.
    QSqlQuery any = Prepared(ledger.Db(), QStringLiteral("select 1 from GL_accvouch where csign=? limit 1"));
    const QString sign = BenchLedger::Sign(0);
    ReportPair(state, 300,
               Timed([&sign] { benchmark::DoNotOptimize(CategoryStore::IsCategoryUsed(sign).size()); }),
               Timed([&any, &sign] {
                   any.bindValue(0, sign);
                   Exec(any);
                   benchmark::DoNotOptimize(any.next());
                   any.finish();
               }));
}

// Each round moves the stored order on by one step: the subject through SaveOrder, the floor
// through the bulk statements; nextOrder gives the order after the step and the categories
// whose place it changes.
using Step = std::function<QStringList(const QStringList &order, QStringList &moved)>;

// Each side takes the ledger's current order, applies the step and stores the result with
// SetOrder, so every round starts from the order the round before left; Settle is handed to
// ReportPair with the two sides.
void RenumberPair(benchmark::State &state, EngineLedgers e, int rounds, const Step &step)
{
    BenchLedger &ledger = e.Big();
    ledger.Install();
    auto subject = Timed([&ledger, &step] {
        QStringList moved;
        const QStringList next = step(ledger.Order(), moved);
        CategoryStore::SaveOrder(next);
        ledger.SetOrder(next);
    });
    auto floor = Timed([&ledger, &step] {
        QStringList moved;
        const QStringList next = step(ledger.Order(), moved);
        QList<int> positions;
        for (const QString &s : moved)
            positions.append(int(next.indexOf(s)) + 1);
        BulkRenumber(ledger.Db(), moved, positions);
        ledger.SetOrder(next);
    });
    ReportPair(state, rounds, subject, floor, [&ledger] { ledger.Settle(); });
    state.counters["lines"] = ledger.Shape().vouchers;
}

void CloseAfterSwap(benchmark::State &state, EngineLedgers e)
{
    // With 20 categories middle is 10, so indexes 9 and 10 swap and only those two are moved; the
    // next round swaps them back.
    RenumberPair(state, e, 7, [](const QStringList &order, QStringList &moved) {
        QStringList next = order;
        const int middle = int(next.size()) / 2;
        next.swapItemsAt(middle - 1, middle);
        moved = {next.at(middle - 1), next.at(middle)};
        return next;
    });
}

void FullReversal(benchmark::State &state, EngineLedgers e)
{
    // Every category is moved, so the bulk statements carry all 20 signs.
    RenumberPair(state, e, 5, [](const QStringList &order, QStringList &moved) {
        QStringList next = order;
        std::reverse(next.begin(), next.end());
        moved = next;
        return next;
    });
}

} // namespace

// One name per pair and engine, such as "ReadCategories/sqlite/200x20".
void RegisterCategoryStore(const EngineLedgers &e)
{
    const std::string name = e.engine.toStdString();
    Pair(("ReadCategories/" + name + "/200x20").c_str(), ReadCategories, e);
    Pair(("InUseCheck/" + name + "/1M").c_str(), InUseCheck, e);
    Pair(("CloseAfterSwap/" + name + "/20x1M").c_str(), CloseAfterSwap, e);
    Pair(("FullReversal/" + name + "/20x1M").c_str(), FullReversal, e);
}

} // namespace vcat::bench
