#pragma once

#include "EditorRows.h"

#include <QList>
#include <QStringList>

namespace vcat::test {

// The editor's rows as a plain table: row 0 the header, then one QStringList of columns 0..4
// per data row.
class GridRows final : public EditorRows {
public:
    explicit GridRows(QList<QStringList> dataRows = {}) : m_rows(std::move(dataRows))
    {
        m_rows.prepend({QString(), QStringLiteral("类别字"), QStringLiteral("类别名称"),
                        QStringLiteral("限制类型"), QStringLiteral("限制科目")});
    }
    int RowCount() const override { return int(m_rows.size()); }
    QString CellText(int row, int col) const override { return m_rows.value(row).value(col); }

private:
    QList<QStringList> m_rows;
};

} // namespace vcat::test
