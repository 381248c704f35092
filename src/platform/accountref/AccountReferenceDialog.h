#pragma once

#include "LedgerService.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vcat {

// 科目参照: the chart as a tree, searched by code or name as the user types. Space ticks
// several accounts; Enter or a double click chooses, Esc cancels.
class AccountReferenceDialog : public QDialog {
    Q_OBJECT
public:
    explicit AccountReferenceDialog(const QList<ChartEntry> &chart, QWidget *parent = nullptr);

    void SetSearchText(const QString &text);
    // After acceptance: the ticked accounts in code order, else the current one.
    QStringList ChosenCodes() const { return m_chosen; }

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Search(const QString &text);
    void ChooseItem(QTreeWidgetItem *item);

    QLineEdit *m_search;
    QTreeWidget *m_tree;
    QStringList m_chosen;
};

} // namespace vcat
