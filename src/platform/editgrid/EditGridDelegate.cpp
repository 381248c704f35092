#include "EditGridDelegate.h"

#include "CellText.h"
#include "EditGrid.h"
#include "ReferenceEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace vcat {

namespace {

constexpr char kShownProperty[] = "vcatShownText";

QString EditorText(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *reference = qobject_cast<ReferenceEditor *>(editor))
        return reference->Text();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    return QString();
}

} // namespace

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
    // Only a choice made in the open list comes as activated: the keys that would step
    // through a closed list are taken before it (ListKey).
    auto *self = const_cast<EditGridDelegate *>(this);
    connect(combo, &QComboBox::activated, self, [self, combo] { self->EndListEdit(combo, NoHint); });
    combo->view()->setProperty("vcatListEditor", QVariant::fromValue<QObject *>(combo));
    combo->view()->installEventFilter(self);
    return combo;
}

void EditGridDelegate::EndListEdit(QComboBox *combo, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_grid->OpenEditor() != combo)
        return;
    emit commitData(combo);
    emit closeEditor(combo, hint);
    // The popup had the keyboard; it goes back to the grid, where the next key acts.
    if (m_grid->OpenEditor() == nullptr)
        m_grid->SetFocus();
}

// In the open list Tab chooses the item under the cursor and moves on, as in a text cell.
// On a closed list the arrows move between cells: they end the edit, which changed nothing, and
// reach the grid; F4 and Alt+Down open the list (the combo box's own keys).
bool EditGridDelegate::ListKey(QComboBox *combo, QKeyEvent *key, bool inPopup)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (inPopup) {
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        const QModelIndex at = combo->view()->currentIndex();
        if (at.isValid())
            combo->setCurrentIndex(at.row());
        combo->hidePopup();
        EndListEdit(combo, key->key() == Qt::Key_Tab ? EditNextItem : EditPreviousItem);
        return true;
    }
    const int k = key->key();
    if ((k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_PageUp && k != Qt::Key_PageDown)
        || (mods & Qt::AltModifier))
        return false;
    QKeyEvent copy(key->type(), k, key->modifiers(), key->text());
    EndListEdit(combo, NoHint);
    if (m_grid->OpenEditor() == nullptr)
        QCoreApplication::sendEvent(m_grid, &copy);
    return true;
}

bool EditGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The open list's own view is no cell editor: only Tab is ours there, and every other event
    // (Esc closing the list, its focus going) stays the popup's.
    if (auto *list = qobject_cast<QComboBox *>(object->property("vcatListEditor").value<QObject *>())) {
        return event->type() == QEvent::KeyPress && ListKey(list, static_cast<QKeyEvent *>(event), true);
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (auto *combo = qobject_cast<QComboBox *>(object); combo && !combo->view()->isVisible()) {
            if (ListKey(combo, key, false))
                return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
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

void EditGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.isValid() || index != m_grid->currentIndex())
        return;
    const QPalette system = QApplication::palette(m_grid);
    option->state |= QStyle::State_Selected | QStyle::State_Active;
    option->palette.setColor(QPalette::Highlight, system.color(QPalette::Active, QPalette::Highlight));
    option->palette.setColor(QPalette::HighlightedText, system.color(QPalette::Active, QPalette::HighlightedText));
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
    // The editor may show less than the cell holds (no control characters): what it showed
    // at first, left as it is, hands the cell's own text back.
    editor->setProperty(kShownProperty, EditorText(editor));
}

void EditGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    QString text = EditorText(editor);
    if (text == editor->property(kShownProperty).toString())
        text = m_grid->TextMatrix(index.row() + 1, index.column());
    m_grid->KeepTypedText(editor, index.row() + 1, index.column(), text);
}

void EditGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

} // namespace vcat
