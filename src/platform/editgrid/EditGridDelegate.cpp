#include "EditGridDelegate.h"

#include "CellText.h"
#include "EditGrid.h"
#include "ReferenceEditor.h"

#include <QComboBox>
#include <QLineEdit>

namespace vcat {

EditGridDelegate::EditGridDelegate(EditGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget *EditGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    const int row = index.row() + 1;
    const int col = index.column();
    const ColumnInput input = m_grid->ColumnInputOf(col);
    if (!input.editable)
        return nullptr;
    QWidget *editor = nullptr;
    if (input.kind == GridInput::PickList) {
        editor = CreateListEditor(parent, row, col);
    } else if (input.kind == GridInput::Reference) {
        editor = CreateReferenceEditor(parent, row, col, input.maxLength);
    } else {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setValidator(new CellTextValidator(edit));
        if (input.maxLength > 0)
            edit->setMaxLength(input.maxLength);
        editor = edit;
    }
    Paint(editor);
    m_grid->EditorOpened(editor, index);
    return editor;
}

QString EditGridDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // Before the base class, which would turn a line feed into a line separator.
    if (value.typeId() == QMetaType::QString)
        return QStyledItemDelegate::displayText(VisibleControlCharacters(value.toString()), locale);
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget *EditGridDelegate::CreateListEditor(QWidget *parent, int row, int col) const
{
    auto *combo = new QComboBox(parent);
    GridList list;
    emit m_grid->FillList(row, col, &list);
    combo->addItems(list.Items());
    return combo;
}

QWidget *EditGridDelegate::CreateReferenceEditor(QWidget *parent, int row, int col, int maxLength) const
{
    auto *editor = new ReferenceEditor(parent);
    editor->SetMaxLength(maxLength);
    EditGrid *grid = m_grid;
    connect(editor, &ReferenceEditor::ButtonClicked, editor, [grid, editor, row, col] {
        editor->SetText(grid->ReferenceButton(row, col, editor->Text()));
    });
    return editor;
}

void EditGridDelegate::Paint(QWidget *editor) const
{
    // The accent colour marks the cell being edited.
    if (!m_grid->AccentColor().isValid())
        return;
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, m_grid->AccentColor());
    editor->setPalette(p);
    editor->setAutoFillBackground(true);
}

void EditGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = m_grid->TextMatrix(index.row() + 1, index.column());
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int at = combo->findText(text);
        combo->setCurrentIndex(at);
    } else if (auto *reference = qobject_cast<ReferenceEditor *>(editor)) {
        reference->SetText(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
    }
}

void EditGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    QString text;
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        text = combo->currentText();
    else if (auto *reference = qobject_cast<ReferenceEditor *>(editor))
        text = reference->Text();
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        text = edit->text();
    m_grid->KeepTypedText(editor, index.row() + 1, index.column(), text);
}

void EditGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

} // namespace vcat
