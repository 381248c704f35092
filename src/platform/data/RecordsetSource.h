#pragma once

#include <QString>

namespace vcat::data {

// What a recordset is opened over: a table name or a select statement.
struct RecordsetSource {
    QString sql;   // the select that reads the rows
    QString table; // the one table that edits go to; empty when the rows cannot be edited
    bool isTableName = false;

    // Throws DataError 3078 when source is neither a table name nor a select.
    static RecordsetSource Parse(const QString &source);
};

} // namespace vcat::data
