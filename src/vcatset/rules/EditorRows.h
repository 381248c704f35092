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

    // What two signs or names are compared by: one is taken for the other when they match.
    static QString MatchKey(const QString &cell) { return cell.toUpper(); }
    // Whether a data row other than row holds in column col a text whose key is text. Reads
    // every row; a view of many rows answers from an index instead.
    virtual bool OtherRowHolds(int col, const QString &text, int row) const
    {
        for (int i = 1; i < RowCount(); ++i) {
            if (i != row && MatchKey(CellText(i, col)) == text)
                return true;
        }
        return false;
    }
};

} // namespace vcat
