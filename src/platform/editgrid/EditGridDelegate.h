#pragma once

#include <QStyledItemDelegate>

class QComboBox;
class QKeyEvent;

namespace vcat {

class EditGrid;

// Creates the cell editors by the column's input kind and hands every finished edit to the
// grid, which raises AfterCellEdit.
class EditGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit EditGridDelegate(EditGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // Characters that cannot be typed are shown by their pictures, never laid out as breaks.
    QString displayText(const QVariant &value, const QLocale &locale) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    // The current cell is where the keys act: it is always filled, in the colours of an active
    // window, whatever HighLight says of the rest of the selection and wherever the focus went.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QWidget *CreateListEditor(QWidget *parent, int row, int col) const;
    QWidget *CreateReferenceEditor(QWidget *parent, int row, int col, int maxLength) const;
    void Paint(QWidget *editor) const;
    // A choice in the list (Return, a click, Tab) ends the cell edit, as Enter does in a text cell.
    void EndListEdit(QComboBox *combo, QAbstractItemDelegate::EndEditHint hint);
    bool ListKey(QComboBox *combo, QKeyEvent *key, bool inPopup);

    EditGrid *m_grid;
};

} // namespace vcat
