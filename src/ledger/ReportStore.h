#pragma once

#include "SqlDatabase.h"

#include <QString>

#include <memory>

namespace vcat::ledger {

// The operator's local report database: a SQLite file of its own per operator, where print
// jobs write their one-row head tables.
class ReportStore {
public:
    // directory empty: DefaultDirectory().
    ReportStore(const QString &directory, const QString &operatorName);

    QString Path() const { return m_path; }
    // Opened (and created) on first use.
    std::shared_ptr<data::SqlDatabase> Database();
    // prefix followed by digits, naming no table of Database(); never the same name twice
    // from one store. prefix must be an identifier.
    QString TempTableName(const QString &prefix);

    // VCAT_REPORT_DIR when set, else the application's local data folder, "reports".
    static QString DefaultDirectory();
    // The operator's name as a file name: as it stands when plainly safe, else "op-" and the hex
    // of its UTF-8.
    static QString FileNameFor(const QString &operatorName);

private:
    QString m_path;
    std::shared_ptr<data::SqlDatabase> m_db;
    quint32 m_next;
};

} // namespace vcat::ledger
