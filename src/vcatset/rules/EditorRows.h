#pragma once

#include <QString>

namespace vcat {

// Read-only view of the editor's rows: row 0 is the header, data rows 1..RowCount()-1;
// columns 1 sign, 2 name, 3 type text, 4 restricted accounts.
class EditorRows {
public:
    virtual ~EditorRows() = default;
    virtual int RowCount() const = 0;
    virtual QString CellText(int row, int col) const = 0;
};

} // namespace vcat
