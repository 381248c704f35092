#include "RowLeaveGuard.h"

#include "EditGrid.h"

namespace vcat {

RowLeaveGuard::RowLeaveGuard(EditGrid *grid) : QItemSelectionModel(grid->model(), grid), m_grid(grid) {}

void RowLeaveGuard::setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    const QModelIndex from = currentIndex();
    if (!m_grid->m_moving && from.isValid() && index.isValid() && index.row() != from.row()) {
        // Judge the row with what was typed: commit an open editor first.
        m_grid->FinishOpenEdit();
        if (!m_grid->AllowRowLeave(from.row() + 1, index.row() + 1))
            return;
    }
    QItemSelectionModel::setCurrentIndex(index, command);
}

} // namespace vcat
