#pragma once

#include <QItemSelectionModel>

namespace vcat {

class EditGrid;

// Every change of the current index passes here first, so the grid can ask BeforeRowLeave
// and keep the user on the row before anything moves.
class RowLeaveGuard : public QItemSelectionModel {
    Q_OBJECT
public:
    explicit RowLeaveGuard(EditGrid *grid);

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;

private:
    bool Allowed(const QModelIndex &index);
    void Refuse();

    EditGrid *m_grid;
};

} // namespace vcat
