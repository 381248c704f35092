#pragma once

#include <QString>

namespace vcat {

// The category a grid row stands for: the one stored under the row's id, whatever the cells
// show now (an unsaved edit of the sign is not what the ledger's vouchers carry).
struct RowCategory {
    bool found = false;
    QString sign;
    QString name;
};

// Reads it from the ledger; an empty id (a row never stored) or a record that is gone gives
// found false.
RowCategory StoredUnder(const QString &idText);

} // namespace vcat
