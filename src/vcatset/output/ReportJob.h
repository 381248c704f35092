#pragma once

#include "Database.h"
#include "Notices.h"

#include <QString>

#include <memory>

namespace vcat {

class ReportDefinition;
class ReportGrid;

// The one-row head table of a print or preview job in the ledger's report database. It is
// dropped when the job is over, so the report database does not fill with old jobs.
class ReportTable {
public:
    ReportTable() = default;
    ~ReportTable();
    ReportTable(const ReportTable &) = delete;
    ReportTable &operator=(const ReportTable &) = delete;

    // A fresh name from TempTableName("VCAT"); the table with fiscal year, "单位：" unit,
    // "制表：" operator and "打印日期：" operating date as yyyy.MM.dd.
    void Create();
    QString Name() const { return m_name; }
    void Drop();

private:
    std::shared_ptr<Database> m_db;
    QString m_name;
};

// Prepares printer for a print or preview: writes table, reads the page settings and the
// templates of "GLVcat" in folder, writes the printer's settings. Gives back whether
// grdPrint holds a category row; without one it tells so.
bool CreateTbl(ReportDefinition &printer, ReportGrid &grdPrint, const QString &folder, ReportTable &table,
               const NoticeSink &notices = MessageBoxNotices());

} // namespace vcat
