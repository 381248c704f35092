#include "frmVCAT.h"

#include "CategoryStore.h"
#include "LimitType.h"
#include "EditGrid.h"
#include "EditGridRows.h"
#include "GuardedCall.h"
#include "MessageService.h"
#include "RemovedCharacters.h"
#include "Texts.h"
#include "Validation.h"
#include "basVcat.h"

#include <QPushButton>

namespace vcat {

namespace {


// The new entry row: no id, sign or name, unrestricted, no accounts.
QString NewRowText()
{
    return QStringLiteral("\t\t\t") + NoLimitTypeText() + QLatin1Char('\t');
}

} // namespace

int frmVCAT::NewEntryRow() const
{
    const int open = grdDisMod->NewRowIndex();
    return open != 0 ? open : grdDisMod->Rows() - 1;
}

void frmVCAT::AddCategory()
{
    EditGrid &g = *grdDisMod;
    if (g.EditState() == 1)
        return;
    // The row being entered or edited is committed first, as leaving it would: a refusal keeps
    // the user on it with its message.
    if (!g.CommitCurrentRow())
        return;
    // One new row at a time: one whose save failed is still open, and the user goes back to it.
    const int open = g.NewRowIndex();
    if (open != 0) {
        g.SetRow(open);
        g.SetCol(1);
        g.SetFocus();
        RefreshInUseMarker(open);
        return;
    }
    bAdding = true;
    g.AddNewRow(NewRowText(), {});
    g.SetRowHeight(g.Rows() - 1, 255);
    // The grid raises no row change for its own move: the marker must not go on standing
    // for the row left, or the new row's sign would be refused as one in use.
    RefreshInUseMarker(g.Row());
    if (basVcat::rsDsign() && basVcat::rsDsign()->RecordCount() != 0)
        SetCommandsEnabled(true);
}

void frmVCAT::grdDisMod_KeyPress(int &keyCode)
{
    RefreshInUseMarker(grdDisMod->Row());
    // While adding, keys typed in any other row are dropped without a word.
    if (bAdding && grdDisMod->Row() != NewEntryRow() && keyCode != 0) {
        grdDisMod->QueueEscape();
        keyCode = 0;
    }
}

void frmVCAT::grdDisMod_AfterCellEdit(QString &text, int &result, int row, int col)
{
    EditGrid &g = *grdDisMod;
    if (bAdding && row != NewEntryRow()) {
        MsgBox(QStringLiteral("增加状态下，不能修改其他凭证类别！"), MsgStyle::Information, QStringLiteral("提示信息"));
        g.QueueEscape();
        g.SetRow(NewEntryRow());
        g.SetCol(1);
        g.SetFocus();
        RefreshInUseMarker(g.Row());
        return;
    }
    // What the cell could not keep of its old text is said, not dropped in silence.
    if (const auto removed = RemovedCharactersNotice(g.TextMatrix(0, col), g.TextBeforeEdit()))
        MsgBox(removed->text, removed->style, removed->title);
    if (col == 1 || col == 2) {
        text = NormaliseSignOrName(text);
        g.SetTextMatrix(row, col, text);
    } else if (col == 4) {
        text = NormaliseLimitCodes(text);
    }
    const EditGridRows rows(g);
    if (col == 1) {
        if (m_rowInUse) {
            MsgBox(QStringLiteral("凭证类别已使用，不能修改凭证类别字！"), MsgStyle::Information,
                   QStringLiteral("提示信息"));
            result = 0; // the grid puts the stored sign back
            return;
        }
        if (CheckSign(g.TextMatrix(row, 1), row, rows) != HostTrue)
            result = 1;
    } else if (col == 2) {
        if (CheckName(g.TextMatrix(row, 2), row, rows) != HostTrue)
            result = 1;
    } else if (col == 3) {
        if (TypeClearsLimitCodes(g.TextMatrix(row, 3)))
            g.SetTextMatrix(row, 4, QString());
    }
}

void frmVCAT::grdDisMod_BeforeRowLeave(int &cancel, int row, int &focusCol)
{
    EditGrid &g = *grdDisMod;
    const EditGridRows rows(g);
    const auto stay = [&](int col) {
        cancel = RowLeave::Stay;
        focusCol = col;
    };
    if (CheckSign(g.TextMatrix(row, 1), row, rows) != HostTrue)
        return stay(1);
    if (CheckName(g.TextMatrix(row, 2), row, rows) != HostTrue)
        return stay(2);
    if (const auto refusal = RowLimitRefusal(g.TextMatrix(row, 3), g.TextMatrix(row, 4))) {
        MsgBox(refusal->text, refusal->style, refusal->title);
        return stay(4);
    }
    const QString accounts = g.TextMatrix(row, 4).trimmed();
    if (CheckLimitCodes(accounts, row, rows) != HostTrue)
        return stay(4);

    // New is what the grid holds as its new entry row: a row stored before is never
    // inserted a second time.
    const bool isNew = row == g.NewRowIndex();
    if (!ConfirmRuleForStoredVouchers(row, isNew, accounts))
        return stay(3);
    CategoryStore::SaveRowInput input;
    input.row = row;
    input.id = g.TextMatrix(row, 0);
    input.sign = g.TextMatrix(row, 1);
    input.name = g.TextMatrix(row, 2);
    input.typeText = g.TextMatrix(row, 3);
    input.limitCodes = accounts;
    input.isNew = isNew;
    input.inUse = m_rowInUse;
    // A save writes what the user changed: an untyped category renamed stays untyped.
    input.keepType = !isNew && g.SavedText(row, 3) == g.TextMatrix(row, 3);
    input.typeNull = m_restoreNullType && g.TextMatrix(row, 3) == NoLimitTypeText();
    if (input.typeNull)
        input.keepType = false;
    QStringList before;
    for (int c = 0; c < 5; ++c)
        before << g.SavedText(row, c);
    const CategoryStore::SaveRowResult saved = CategoryStore::TrySaveCategoryRow(input);
    ShowOutcome(saved.refusal);
    if (!saved.ok) {
        // Nothing of the row is stored: a new row stays new, and the user may still move on.
        if (isNew)
            bAdding = true;
        cancel = RowLeave::Unsaved;
        // A category deleted meanwhile leaves the grid once the move is over.
        if (saved.gone) {
            const QString id = input.id;
            QMetaObject::invokeMethod(this, [this, id] { RunGuarded([&] { RemoveGoneRowOfId(id); }); },
                                      Qt::QueuedConnection);
        }
        return;
    }
    if (isNew) {
        // Stored: the row now stands for its record, and add mode is over.
        g.SetTextMatrix(row, 0, saved.newId);
        bAdding = false;
        cmdUp->setEnabled(true);
        cmdDown->setEnabled(true);
    }
    if (!accounts.isEmpty())
        g.SetTextMatrix(row, 4, saved.codes.join(QLatin1Char(',')));
    if (isNew)
        NoteUndo({UndoStep::Kind::Added, saved.newId});
    else
        NoteUndo({UndoStep::Kind::Saved, input.id, before, saved.typeBefore.isNull()});
    // A category is stored now: the commands that need one follow.
    FollowStoredRows();
}

void frmVCAT::grdDisMod_NewRowCancel() { bAdding = false; }

} // namespace vcat
