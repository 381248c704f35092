#include "ReferenceEditor.h"

#include "CellText.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace vcat {

ReferenceEditor::ReferenceEditor(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit->setFrame(false);
    m_edit->setValidator(new CellTextValidator(m_edit));
    m_edit->installEventFilter(this);
    m_button->setObjectName(QStringLiteral("referenceButton"));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("参照 (Ctrl+Enter)"));
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &ReferenceEditor::ButtonClicked);
}

QString ReferenceEditor::Text() const { return m_edit->text(); }
void ReferenceEditor::SetText(const QString &text) { m_edit->setText(text); }
void ReferenceEditor::SetMaxLength(int maxLength)
{
    if (maxLength > 0)
        m_edit->setMaxLength(maxLength);
}

// The grid's delegate watches this widget, not the line inside it: the keys that end an
// edit and the loss of focus are handed on to it, Ctrl+Enter asks for the reference.
bool ReferenceEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            emit ButtonClicked();
            return true;
        }
        if (enter || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
            || key->key() == Qt::Key_Escape) {
            QCoreApplication::sendEvent(this, event);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // The reference dialog taking the focus does not end the edit.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QCoreApplication::sendEvent(this, event);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vcat
