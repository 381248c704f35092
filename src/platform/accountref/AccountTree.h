#pragma once

#include "LedgerService.h"

#include <QList>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace vcat {

// The chart as a tree by level: an account sits below the longest code before it that its
// own code starts with. Items carry a check box; the code is column 0, the name column 1.
void FillAccountTree(QTreeWidget *tree, const QList<ChartEntry> &chart);

// Shows the accounts whose code starts with text or whose name holds it, with the accounts
// above them; an empty text shows all. Gives the first account that matched.
QTreeWidgetItem *FilterAccountTree(QTreeWidget *tree, const QString &text);

// The checked accounts in code order.
QStringList CheckedCodes(const QTreeWidget *tree);

} // namespace vcat
