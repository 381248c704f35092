#include "RowLeaveGuard.h"

#include "EditGrid.h"

namespace vcat {

RowLeaveGuard::RowLeaveGuard(EditGrid *grid) : QItemSelectionModel(grid->model(), grid), m_grid(grid) {}

void RowLeaveGuard::setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    if (!m_grid->m_moving && index.isValid() && !Allowed(index))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

// A user's move to another row: the open edit is judged first, then the row being left.
// A handler that moved the current cell while judging the edit has the last word.
bool RowLeaveGuard::Allowed(const QModelIndex &index)
{
    if (m_grid->m_handlerMoved) {
        Refuse();
        return false;
    }
    const QModelIndex from = currentIndex();
    if (!from.isValid() || index.row() == from.row())
        return true;
    const int moves = m_grid->m_moves;
    m_grid->FinishOpenEdit();
    if (m_grid->m_moves != moves || m_grid->m_handlerMoved) {
        Refuse();
        return false;
    }
    if (!m_grid->AllowRowLeave(from.row() + 1, index.row() + 1)) {
        Refuse();
        return false;
    }
    return true;
}

void RowLeaveGuard::Refuse()
{
    if (m_grid->m_inPress)
        m_grid->m_pressRefused = true;
    if (m_grid->m_inKey)
        m_grid->m_keyRefused = true;
}

void RowLeaveGuard::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    // The press or key that was refused does not select the cell it aimed at.
    if ((m_grid->m_inPress && m_grid->m_pressRefused) || (m_grid->m_inKey && m_grid->m_keyRefused))
        return;
    QItemSelectionModel::select(selection, command);
}

} // namespace vcat
