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
inline constexpr int ReadOnly = 3027;        // a change on a snapshot
inline constexpr int NotFound = 3078;        // the table or query does not exist
inline constexpr int ConnectionLost = 3146;  // cannot open, or the connection went away
inline constexpr int RelatedRecords = 3200;  // refused: related records reference the row
inline constexpr int Locked = 3260;          // locked or busy, try again
} // namespace DataErrorNumber

// A failure of the data-access layer: a number from the table above and the engine's text.
class VCATCONTRACTS_EXPORT DataError : public std::runtime_error {
public:
    DataError(int number, const QString &description);
    int Number() const { return m_number; }
    QString Description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

} // namespace vcat
