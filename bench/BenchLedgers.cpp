/*
 * Keeps one BenchLedger per url in a function-local map for the whole run, building each on its
 * first request. Big and Wide name fixed shapes, and DropLedgers destroys them all.
 */
#include "BenchLedgers.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <map>
#include <memory>

namespace vcat::bench {
namespace {

std::map<QString, std::unique_ptr<BenchLedger>> &Ledgers()
{
    static std::map<QString, std::unique_ptr<BenchLedger>> ledgers;
    return ledgers;
}

QString UrlFor(const EngineLedgers &e, const QString &name)
{
    if (e.engine == QLatin1String("sqlite"))
        return QDir(e.folder).filePath(name + QStringLiteral(".db"));
    // A database of its own on the test server: the server's url with another database name.
    QUrl url(e.folder);
    // The process id in the name keeps two runs on one server apart.
    url.setPath(QStringLiteral("/vcat_bench_%1_%2").arg(name).arg(QCoreApplication::applicationPid()));
    return url.toString();
}

BenchLedger &Ledger(const EngineLedgers &e, const QString &name, const LedgerShape &shape)
{
    const QString url = UrlFor(e, name);
    // operator[] inserts an empty slot, so shape only counts on the first request for a url; later
    // requests get the existing ledger.
    auto &slot = Ledgers()[url];
    if (!slot)
        slot = std::make_unique<BenchLedger>(url, shape);
    return *slot;
}

} // namespace

BenchLedger &EngineLedgers::Big()
{
    return Ledger(*this, QStringLiteral("big"), LedgerShape{});
}

BenchLedger &EngineLedgers::Wide()
{
    // Fields in order: 1,000 categories, 20 codes each, none renumbered, no voucher lines.
    return Ledger(*this, QStringLiteral("wide"), LedgerShape{1000, 20, 0, 0});
}

void DropLedgers()
{
    Ledgers().clear();
}

} // namespace vcat::bench
