#pragma once

#include "LedgerService.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vcat {

// Which entries of the change history a reader wants: an empty sign is every category (an
// entry counts for the sign its category had before or after), a null date every day.
struct HistoryQuery {
    QString sign;
    QDate since;
};

// The chain's last entry: its number and hash ("N:HASH"), as an operator keeps it elsewhere
// to find a cut or rewritten tail later.
struct HistoryHead {
    qint64 entry = -1; // -1: no entry
    QString hash;
};

// What the check of the hash chain found first. entry: the number of the entry that was
// changed or put in, or the first number missing; 0 when the history is whole or lost whole.
struct HistoryCheck {
    bool whole = true;
    qint64 entry = 0;
    QString text; // one Chinese sentence; when whole it names the head
    HistoryHead head;
};

// The ledger's history of category changes, offered by the VcatSetCore plugin's root object.
// It reads the ledger only. Failures of the database are DataError.
class VcatHistory {
public:
    virtual ~VcatHistory() = default;

    // Header first, then one row per entry, oldest first: number, time, operator, action, sign,
    // and the category before and after (sign, name, restriction type text, codes, position;
    // empty fields where there is no such side).
    virtual QList<QStringList> HistoryRows(const LedgerServicePtr &ledger, const HistoryQuery &query) = 0;
    // The whole chain, from its start; with kept (entry >= 0) also whether the chain still
    // reaches that head.
    virtual HistoryCheck VerifyHistory(const LedgerServicePtr &ledger, const HistoryHead &kept) = 0;
    // Rows as CSV (UTF-8 behind a byte-order mark), written as every output file is: never over
    // the ledger's database files, "-" to standard output, any other file whole or not at all.
    virtual bool WriteHistoryCsv(const LedgerServicePtr &ledger, const QList<QStringList> &rows, const QString &path,
                                 QString &error) = 0;
};

} // namespace vcat

#define VcatHistory_iid "vcatset.VcatHistory/1.1"
Q_DECLARE_INTERFACE(vcat::VcatHistory, VcatHistory_iid)
