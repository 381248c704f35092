#pragma once

#include "EditorRows.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace vcat::CategoryImport {

// The target's categories as the editor's rows, and after them the one being brought in, so
// that it meets the editor's own checks. Signs and names are found through an index: a check
// costs the same however many categories the target holds.
class ImportRows final : public EditorRows {
public:
    // A category of the target: columns 0..4 as the grid shows them.
    void Add(const QStringList &cells);
    // The category being checked, as the last row; gives its row number.
    int Propose(const QStringList &cells);
    // The proposed category is now one of the target's.
    void Keep();

    int RowCount() const override;
    QString CellText(int row, int col) const override;
    bool OtherRowHolds(int col, const QString &text, int row) const override;

private:
    int ProposedRow() const { return int(m_rows.size()) + 1; }

    QList<QStringList> m_rows; // data row r is m_rows[r - 1]
    QStringList m_proposed;
    bool m_hasProposed = false;
    QHash<QString, QList<int>> m_signs; // matching key -> rows
    QHash<QString, QList<int>> m_names;
};

} // namespace vcat::CategoryImport
