#pragma once

#include "VcatContractsExport.h"

#include <QString>

#include <stdexcept>

namespace vcat {

// Error numbers of the data-access layer, the same on every engine.
namespace DataErrorNumber {
inline constexpr int Other = 3000;           // any failure not listed below
inline constexpr int UpdateWithoutEdit = 3020; // Update without AddNew or Edit
inline constexpr int NoCurrentRecord = 3021; // a field or move with no current row
inline constexpr int DuplicateKey = 3022;    // a unique index refused the value
inline constexpr int ReadOnly = 3027;        // a change on a snapshot or a read-only database
inline constexpr int NoPermission = 3033;    // the server refused the role a privilege
inline constexpr int Corrupt = 3049;         // the database file is damaged
inline constexpr int NotFound = 3078;        // the table or query does not exist
inline constexpr int ConnectionLost = 3146;  // cannot open, or the connection went away
inline constexpr int RelatedRecords = 3200;  // refused: related records reference the row
inline constexpr int Locked = 3260;          // locked or busy, try again
} // namespace DataErrorNumber

// A failure of the data-access layer. The user reads the number and the Chinese description;
// the operation, the statement (placeholders, never values) and the engine's own text are for
// the log and for developers. None of them ever holds a password.
class VCATCONTRACTS_EXPORT DataError : public std::runtime_error {
public:
    DataError(int number, const QString &description);
    DataError(int number, const QString &description, const QString &operation, const QString &statement,
              const QString &engineText);
    int Number() const { return m_number; }
    QString Description() const { return m_description; }
    // What was being done: "Execute", "OpenRecordset", "CommitTrans", "Open", ...
    QString Operation() const { return m_operation; }
    QString Statement() const { return m_statement; }
    QString EngineText() const { return m_engineText; }

private:
    int m_number;
    QString m_description;
    QString m_operation;
    QString m_statement;
    QString m_engineText;
};

// The Chinese description of an error number of the table above; the one for 3000 otherwise.
VCATCONTRACTS_EXPORT QString DataErrorText(int number);

// The developer's line for a log or --verbose: number, description, operation, statement and
// the engine's text, on one line.
VCATCONTRACTS_EXPORT QString DataErrorDetail(const DataError &error);

} // namespace vcat
