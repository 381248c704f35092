#pragma once

#include "EditGrid.h"
#include "EditorRows.h"

namespace vcat {

// The editor's rows as the entry checks read them: straight from the grid.
class EditGridRows final : public EditorRows {
public:
    explicit EditGridRows(const EditGrid &grid) : m_grid(grid) {}
    int RowCount() const override { return m_grid.Rows(); }
    QString CellText(int row, int col) const override { return m_grid.TextMatrix(row, col); }

private:
    const EditGrid &m_grid;
};

} // namespace vcat
