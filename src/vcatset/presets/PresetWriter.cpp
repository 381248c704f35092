/*
 * Inserts each category into dsign, in order, and records a Preset history entry for it with its
 * stored state read back, all inside one transaction on the ledger's workspace.
 */
#include "PresetWriter.h"

#include "HistoryLog.h"
#include "LedgerService.h"
#include "PresetSchemes.h"

namespace vcat {
namespace {

const QString kInsertPreset =
    QStringLiteral("Insert into dsign (csign,isignseq,ctext) values(?,?,?)");

} // namespace

void WritePresetCategories(const QList<PresetCategory> &categories, LedgerService &ledger)
{
    // An empty list returns before any transaction or history log is opened.
    if (categories.isEmpty())
        return;
    const std::shared_ptr<Database> db = ledger.LedgerDatabase();
    const std::shared_ptr<Workspace> ws = ledger.LedgerWorkspace();
    TransactionScope scope(*ws);
    history::HistoryLog log(ledger);
    for (const PresetCategory &c : categories) {
        db->Execute(kInsertPreset, {c.sign, c.seq, c.name});
        log.Record(history::Action::Preset, std::nullopt, history::StoredStateOfSign(*db, c.sign));
    }
    scope.Commit();
}

} // namespace vcat
