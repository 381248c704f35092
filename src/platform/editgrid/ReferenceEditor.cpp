#include "ReferenceEditor.h"

#include <QHBoxLayout>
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
    m_button->setObjectName(QStringLiteral("referenceButton"));
    m_button->setText(QStringLiteral("..."));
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

} // namespace vcat
