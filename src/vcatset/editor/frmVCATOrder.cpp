#include "frmVCAT.h"

#include "CategoryStore.h"
#include "DataError.h"
#include "EditGrid.h"
#include "MessageService.h"

#include <QApplication>
#include <QProgressDialog>

namespace vcat {

namespace {

const QString kOrderQuestion =
    QStringLiteral("您已对凭证类别的顺序进行了调整，如果重新整理账簿中的凭证顺序，可能需要很长"
                   "时间，您确定账簿中的凭证顺序要按此顺序排列吗？");

} // namespace

// The new entry row stays last: it does not move, and no row moves below it.
bool frmVCAT::MayMove(int from, int to) const
{
    const EditGrid &g = *grdDisMod;
    const int open = g.NewRowIndex();
    return g.EditState() == 0 && from >= 1 && to >= 1 && to < g.Rows() && from != open && to != open;
}

void frmVCAT::MoveCurrentRow(int step)
{
    EditGrid &g = *grdDisMod;
    const int from = g.Row();
    if (!MayMove(from, from + step)) {
        g.SetFocus();
        return;
    }
    g.SetRowPosition(from, from + step);
    g.SetRow(from + step);
    g.SetCol(0);
    g.SetColSel(4);
    bOrderChanged = true;
    NoteUndo({UndoStep::Kind::Moved, g.TextMatrix(from + step, 0), {}, false, 0, step});
}

void frmVCAT::cmdUp_Click() { MoveCurrentRow(-1); }
void frmVCAT::cmdDown_Click() { MoveCurrentRow(1); }

void frmVCAT::barUp_Click()
{
    if (grdDisMod->EditState() == 0)
        cmdUp_Click();
}

void frmVCAT::barDown_Click()
{
    if (grdDisMod->EditState() == 0)
        cmdDown_Click();
}

// Asked on closing after moves, when the order stored is not the one shown (moves undone,
// a row moved and back, the moved row deleted need no renumbering). False keeps the window
// open: the renumbering failed and wrote nothing, so the user may try again or close without
// saving.
bool frmVCAT::AskAndSaveOrder()
{
    if (!bOrderChanged)
        return true;
    // The stored categories in the grid's order, by id: a cell may show a sign that was never
    // saved, and a row never stored takes no position.
    QList<qlonglong> ids;
    for (int i = 1; i < grdDisMod->Rows(); ++i) {
        const qlonglong id = CategoryStore::IdNumber(grdDisMod->TextMatrix(i, 0));
        if (i != grdDisMod->NewRowIndex() && id != 0)
            ids << id;
    }
    // A ledger that cannot be read now is asked about: the renumbering then says why it failed.
    bool held = false;
    try {
        held = CategoryStore::OrderHeldBy(ids);
    } catch (const DataError &) {
        held = false;
    }
    if (held) {
        bOrderChanged = false;
        return true;
    }
    if (MsgBox(kOrderQuestion, MsgStyle::YesNoDefaultNo, QStringLiteral("提示信息")) != MsgAnswer::Yes)
        return true;
    // Renumbering every voucher of a big ledger takes a while: say so while it runs.
    QProgressDialog progress(QStringLiteral("正在按新的顺序整理账簿中的凭证……"), QString(), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("凭证类别"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);
    progress.show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StoreOutcome saved = CategoryStore::TrySaveOrderOfIds(ids);
    QApplication::restoreOverrideCursor();
    progress.close();
    if (!saved.done) {
        ShowOutcome(saved);
        return false;
    }
    bOrderChanged = false;
    return true;
}

} // namespace vcat
