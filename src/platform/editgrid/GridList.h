#pragma once

#include <QString>
#include <QStringList>

namespace vcat {

// The list object a FillList handler fills for a pick-list cell.
class GridList {
public:
    void AddItem(const QString &text) { m_items.append(text); }
    const QStringList &Items() const { return m_items; }

private:
    QStringList m_items;
};

} // namespace vcat
