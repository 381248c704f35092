/*
 * Builds, filters and reads the checkable account tree that the reference dialog shows.
 * FillAccountTree nests each account under a prefix of its code. FilterAccountTree hides what does
 * not match and keeps the ancestors of matches visible, and CheckedCodes collects the ticked
 * codes.
 */
#include "AccountTree.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace vcat {

void FillAccountTree(QTreeWidget *tree, const QList<ChartEntry> &chart)
{
    tree->clear();
    // Sorting by code puts each prefix before the codes that extend it, for example 1001 before
    // 100101; the branch walk below depends on this order.
    QList<ChartEntry> ordered = chart;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ChartEntry &a, const ChartEntry &b) { return a.code < b.code; });
    // The open branch from the top level down to the last account placed.
    QList<QTreeWidgetItem *> branch;
    for (const ChartEntry &entry : ordered) {
        // Pops until the end of the branch is a prefix of this code. For 1001, 100101, 1002:
        // 100101 nests under 1001, then 1002 pops both and becomes top level.
        while (!branch.isEmpty() && !entry.code.startsWith(branch.last()->text(0)))
            branch.removeLast();
        auto *item = branch.isEmpty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(branch.last());
        item->setText(0, entry.code);
        item->setText(1, entry.name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        branch.append(item);
    }
    tree->expandAll();
}

namespace {

bool Matches(const QTreeWidgetItem *item, const QString &text)
{
    return item->text(0).startsWith(text, Qt::CaseInsensitive)
        || item->text(1).contains(text, Qt::CaseInsensitive);
}

} // namespace

QTreeWidgetItem *FilterAccountTree(QTreeWidget *tree, const QString &text)
{
    const QString wanted = text.trimmed();
    QTreeWidgetItem *first = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setHidden(!wanted.isEmpty());
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem *item = *it;
        if (!wanted.isEmpty() && !Matches(item, wanted))
            continue;
        if (!first)
            first = item;
        // Unhides the match and every ancestor, so a match under a parent that does not match
        // still shows that parent.
        for (QTreeWidgetItem *up = item; up; up = up->parent())
            up->setHidden(false);
    }
    return first;
}

QStringList CheckedCodes(const QTreeWidget *tree)
{
    QStringList codes;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        if ((*it)->checkState(0) == Qt::Checked)
            codes << (*it)->text(0);
    }
    // Codes are sorted as strings.
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace vcat
