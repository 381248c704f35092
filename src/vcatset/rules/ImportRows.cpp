/*
 * Holds the target's categories as editor rows, and at most one proposed row after them. Signs
 * (column 1) and names (column 2) are indexed by matching key. Add appends and indexes a row,
 * Propose sets the pending row, and Keep moves it into the kept rows. OtherRowHolds answers
 * duplicate checks from the indexes and hands other columns to EditorRows.
 */
#include "ImportRows.h"

namespace vcat::CategoryImport {

namespace {

constexpr int kSignColumn = 1;
constexpr int kNameColumn = 2;

} // namespace

void ImportRows::Add(const QStringList &cells)
{
    m_rows.append(cells);
    // Data rows are numbered from 1, so the row just appended has the number size(): the first Add
    // gives row 1.
    const int row = int(m_rows.size());
    m_signs[MatchKey(cells.value(kSignColumn))].append(row);
    m_names[MatchKey(cells.value(kNameColumn))].append(row);
}

int ImportRows::Propose(const QStringList &cells)
{
    m_proposed = cells;
    m_hasProposed = true;
    return ProposedRow();
}

void ImportRows::Keep()
{
    if (!m_hasProposed)
        return;
    m_hasProposed = false;
    Add(m_proposed);
}

int ImportRows::RowCount() const { return int(m_rows.size()) + 1 + (m_hasProposed ? 1 : 0); }

QString ImportRows::CellText(int row, int col) const
{
    if (m_hasProposed && row == ProposedRow())
        return m_proposed.value(col);
    return row >= 1 ? m_rows.value(row - 1).value(col) : QString();
}

bool ImportRows::OtherRowHolds(int col, const QString &text, int row) const
{
    if (col != kSignColumn && col != kNameColumn)
        return EditorRows::OtherRowHolds(col, text, row);
    // The proposed row is not in the indexes, so its key is compared directly; text must already
    // be a matching key.
    if (m_hasProposed && row != ProposedRow() && MatchKey(m_proposed.value(col)) == text)
        return true;
    const QList<int> holders = (col == kSignColumn ? m_signs : m_names).value(text);
    for (int holder : holders) {
        if (holder != row)
            return true;
    }
    return false;
}

} // namespace vcat::CategoryImport
