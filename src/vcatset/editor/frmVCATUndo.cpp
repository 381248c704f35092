#include "frmVCAT.h"

#include "EditGrid.h"
#include "LimitType.h"

#include <QAction>
#include <QPushButton>

#include <algorithm>

namespace vcat {

namespace {

// Set while an undo runs, whatever way it ends.
class Undoing {
public:
    explicit Undoing(bool &flag) : m_flag(flag) { m_flag = true; }
    ~Undoing() { m_flag = false; }
    Undoing(const Undoing &) = delete;
    Undoing &operator=(const Undoing &) = delete;

private:
    bool &m_flag;
};

} // namespace

void frmVCAT::NoteUndo(const UndoStep &step)
{
    // What an undo stores is the taking back itself, not a change to take back in turn.
    if (m_undoing)
        return;
    m_undo.append(step);
    FollowUndo();
}

void frmVCAT::FollowUndo()
{
    if (QAction *undo = CommandAction(QStringLiteral("barUndo")))
        undo->setEnabled(!m_undo.isEmpty());
}

int frmVCAT::RowOfId(const QString &id) const
{
    const QString wanted = id.trimmed();
    for (int r = 1; r < grdDisMod->Rows() && !wanted.isEmpty(); ++r) {
        if (grdDisMod->TextMatrix(r, 0).trimmed() == wanted)
            return r;
    }
    return 0;
}

void frmVCAT::UndoLastChange()
{
    EditGrid &g = *grdDisMod;
    if (g.EditState() == 1)
        return;
    // Typing that was never stored is the latest thing done: it goes first.
    if (const int open = g.NewRowIndex()) {
        g.RemoveItem(open);
        return;
    }
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.RowEdited(r)) {
            g.RevertRow(r);
            return;
        }
    }
    if (m_undo.isEmpty())
        return;
    const UndoStep step = m_undo.last();
    bool done = false;
    {
        Undoing undoing(m_undoing);
        switch (step.kind) {
        case UndoStep::Kind::Saved: done = UndoSave(step); break;
        case UndoStep::Kind::Added: done = UndoAdd(step); break;
        case UndoStep::Kind::Deleted: done = UndoDelete(step); break;
        case UndoStep::Kind::Moved: done = UndoMove(step); break;
        }
    }
    // Refused (a check, a question answered No, a failure): the step stays for another try.
    if (!done)
        return;
    // A move taken back leaves bOrderChanged as it is: a row saved meanwhile stored the place
    // it had then, and only the stored positions tell whether closing must renumber.
    m_undo.removeLast();
    FollowUndo();
}

// The row as stored before goes back through the row's own save: checks, the question about
// stored vouchers, the history (修改).
bool frmVCAT::UndoSave(const UndoStep &step)
{
    EditGrid &g = *grdDisMod;
    const int r = RowOfId(step.id);
    if (r == 0)
        return true; // the category is gone: there is nothing left to take back
    g.SetRow(r);
    g.SetCol(1);
    g.SetFocus();
    RefreshInUseMarker(r);
    g.PutRowTexts(r, step.cells);
    m_restoreNullType = step.typeNull;
    g.CommitCurrentRow();
    m_restoreNullType = false;
    if (g.RowEdited(r)) {
        g.RevertRow(r);
        return false;
    }
    return true;
}

// A category this window added goes as a delete does: in-use check, question, history (删除).
bool frmVCAT::UndoAdd(const UndoStep &step)
{
    const int r = RowOfId(step.id);
    if (r == 0)
        return true;
    grdDisMod->SetRow(r);
    grdDisMod->SetCol(1);
    RefreshInUseMarker(r);
    DeleteCategory();
    return RowOfId(step.id) == 0;
}

// A deleted category comes back in its row as a new one: the new row's checks, the question,
// the history (新增).
bool frmVCAT::UndoDelete(const UndoStep &step)
{
    EditGrid &g = *grdDisMod;
    bAdding = true;
    g.AddNewRow(QStringLiteral("\t\t\t") + NoLimitTypeText() + QLatin1Char('\t'), {});
    const int last = g.Rows() - 1;
    g.SetRowHeight(last, 255);
    const int at = qBound(1, step.position, last);
    if (at != last)
        g.SetRowPosition(last, at);
    g.SetRow(at);
    g.SetCol(1);
    g.SetFocus();
    // Cell by cell: a stored TAB stays in its cell.
    for (int c = 1; c < 5; ++c)
        g.SetTextMatrix(at, c, step.cells.value(c));
    RefreshInUseMarker(at);
    m_restoreNullType = step.typeNull;
    g.CommitCurrentRow();
    m_restoreNullType = false;
    if (const int open = g.NewRowIndex()) {
        g.RemoveItem(open);
        return false;
    }
    return true;
}

bool frmVCAT::UndoMove(const UndoStep &step)
{
    EditGrid &g = *grdDisMod;
    const int r = RowOfId(step.id);
    const int to = r - step.step;
    if (r == 0 || !MayMove(r, to))
        return true;
    g.SetRowPosition(r, to);
    g.SetRow(to);
    g.SetCol(0);
    g.SetColSel(4);
    return true;
}

} // namespace vcat
