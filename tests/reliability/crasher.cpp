// Runs one piece of category storage work on a ledger in a process of its own, for the crash
// and several-operator tests.
//   reliability_crasher URL save|order KILLAT
// Every call the work makes to the database is counted; the process kills itself with SIGKILL
// just before call KILLAT reaches the database (KILLAT greater than the count: right after
// the work ends; 0: never). Without a kill it prints "calls N" and either "done" or
// "refused NUMBER TEXT".
//   reliability_crasher URL save hold
// Saves the same new row but waits before its commit: prints "ready", then commits when a line
// arrives on stdin.
//   reliability_crasher URL rule KILLAT|hold
// Saves 记 again with a new restriction, 借方必有 1002 (its vouchers debit 1001); hold as above.
//   reliability_crasher URL save hold-until-blocked
// The same, but commits once another connection waits for it (PostgreSQL: a backend of this
// database waits for a lock; SQLite, which cannot tell: after a second, well inside the
// other writer's busy wait).
#include "CategoryStore.h"
#include "FakeLedgerService.h"
#include "RecordingDatabase.h"
#include "SqlDatabase.h"
#include "basVcat.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <functional>
#include <utility>

using namespace vcat;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() != 4) {
        out << "usage: reliability_crasher URL save|rule|order KILLAT|hold" << Qt::endl;
        return 2;
    }
    const QString mode = args.at(2);
    const bool holdUntilBlocked = args.at(3) == QLatin1String("hold-until-blocked");
    const bool hold = args.at(3) == QLatin1String("hold") || holdUntilBlocked;
    const int killAt = hold ? 0 : args.at(3).toInt();
    try {
        auto db = data::SqlDatabase::Open(args.at(1));
        auto recorder = std::make_shared<test::RecordingDatabase>(db, db);
        int calls = 0;
        // Held just before the commit: the row, its codes and the lock are all written.
        std::function<void()> holdAtCommit;
        recorder->hook = [&](const test::RecordedCall &call) {
            if (holdAtCommit && call.operation == QLatin1String("CommitTrans"))
                std::exchange(holdAtCommit, nullptr)();
            if (++calls == killAt)
                std::raise(SIGKILL);
        };
        auto ledger = std::make_shared<test::FakeLedgerService>();
        ledger->database = recorder;
        ledger->workspace = recorder;
        basVcat::SetLedger(ledger);

        QString outcome = QStringLiteral("done");
        if (mode == QLatin1String("save") || mode == QLatin1String("rule")) {
            CategoryStore::SaveRowInput row;
            if (mode == QLatin1String("save")) {
                row.row = 4;
                row.sign = QStringLiteral("转");
                row.name = QStringLiteral("转账凭证");
                row.typeText = QStringLiteral("凭证必有");
                row.limitCodes = QStringLiteral("1001,1002");
                row.isNew = true;
            } else {
                row.row = 1;
                row.sign = QStringLiteral("记");
                row.id = db->QueryValue(QStringLiteral("select i_id from dsign where csign=?"), {row.sign}).toString();
                row.name = QStringLiteral("记款凭证");
                row.typeText = QStringLiteral("借方必有");
                row.limitCodes = QStringLiteral("1002");
                row.inUse = true;
            }
            if (hold && holdUntilBlocked) {
                holdAtCommit = [&out, &args, db]() {
                    out << "ready" << Qt::endl;
                    if (db->engine() == data::Engine::Sqlite) {
                        QThread::msleep(1000);
                        return;
                    }
                    auto watcher = data::SqlDatabase::Open(args.at(1));
                    QDeadlineTimer patience(60000);
                    while (!patience.hasExpired()
                           && watcher->QueryValue(QStringLiteral("select count(*) from pg_stat_activity where "
                                                                 "datname=current_database() and wait_event_type='Lock'"))
                                      .toInt() == 0)
                        QThread::msleep(20);
                };
            } else if (hold) {
                holdAtCommit = [&out]() {
                    out << "ready" << Qt::endl;
                    QTextStream in(stdin);
                    in.readLine();
                };
            }
            const auto result = CategoryStore::TrySaveCategoryRow(row);
            if (!result.ok)
                outcome = QStringLiteral("refused %1 %2").arg(result.refusal.number).arg(result.refusal.text);
        } else if (mode == QLatin1String("order")) {
            CategoryStore::SaveOrder({QStringLiteral("付"), QStringLiteral("收"), QStringLiteral("记")});
        } else {
            out << "unknown work " << mode << Qt::endl;
            return 2;
        }
        if (killAt > calls)
            std::raise(SIGKILL);
        basVcat::rsDsign().reset();
        basVcat::rsDsigns().reset();
        basVcat::SetLedger(nullptr);
        out << "calls " << calls << Qt::endl << outcome << Qt::endl;
    } catch (const DataError &e) {
        out << "error " << e.Number() << ' ' << e.Description() << Qt::endl;
        return 1;
    }
    return 0;
}
