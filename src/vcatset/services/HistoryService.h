/*
 * Declares the VcatHistory implementation: history rows, chain verification and CSV output, each
 * working on the ledger passed in.
 */
#pragma once

#include "VcatHistory.h"

namespace vcat {

class HistoryService : public VcatHistory {
public:
    QList<QStringList> HistoryRows(const LedgerServicePtr &ledger, const HistoryQuery &query) override;
    HistoryCheck VerifyHistory(const LedgerServicePtr &ledger, const HistoryHead &kept) override;
    bool WriteHistoryCsv(const LedgerServicePtr &ledger, const QList<QStringList> &rows, const QString &path,
                         QString &error) override;
};

} // namespace vcat
