#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vcat {

// Cell editor of a reference column: the text and a small button beside it.
class ReferenceEditor : public QWidget {
    Q_OBJECT
public:
    explicit ReferenceEditor(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    void SetMaxLength(int maxLength);
    QLineEdit *Edit() const { return m_edit; }

signals:
    void ButtonClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
};

} // namespace vcat
