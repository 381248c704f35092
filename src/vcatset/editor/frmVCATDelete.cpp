#include "frmVCAT.h"

#include "CategoryStore.h"
#include "DataError.h"
#include "EditGrid.h"
#include "LimitType.h"
#include "MessageService.h"
#include "basVcat.h"

#include <QPushButton>

namespace vcat {

namespace {

QString ConfirmationText(const QString &sign, const QString &name)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("    是否删除当前凭证类别？    ") + crlf + crlf + QStringLiteral("  类别：") + sign + crlf
        + QStringLiteral("  名称：") + name;
}

const QString kDeletedElsewhere = QStringLiteral("此凭证类别已经被其他用户删除！");

} // namespace

void frmVCAT::DeleteCategory()
{
    EditGrid &g = *grdDisMod;
    const QString title = QStringLiteral("提示信息");
    if (g.Rows() == 1) {
        MsgBox(QStringLiteral("没有可删除的记录！"), MsgStyle::Information, title);
        return;
    }
    if (g.EditState() == 1 || g.Row() < 1)
        return;
    const int r = g.Row();
    g.SetCol(0);
    g.SetColSel(4);
    g.SetHighLight(1);
    if (r == g.NewRowIndex()) {
        // The unsaved new row is only taken out of the grid; storage never saw it.
        g.RemoveItem(r);
    } else {
        const auto stored = CategoryStore::StoredUnder(g.TextMatrix(r, 0));
        if (!stored) {
            // Another operator deleted it: the grid stops showing what is no longer there.
            MsgBox(kDeletedElsewhere, MsgStyle::Information, title);
            RemoveGoneRow(r);
            return;
        }
        const QString usage = CategoryStore::IsCategoryUsed(stored->sign);
        if (!usage.isEmpty()) {
            MsgBox(usage + QStringLiteral("不能删除！"), MsgStyle::Information, title);
            AfterRowsLeft();
            return;
        }
        if (MsgBox(ConfirmationText(stored->sign, stored->name), MsgStyle::YesNoDefaultNo,
                   QStringLiteral("删除确认"))
            == MsgAnswer::Yes) {
            // As stored, for Ctrl+Z: the grid may show edits that were never saved.
            std::optional<CategoryRule> rule;
            try {
                rule = CategoryStore::StoredRuleUnder(g.TextMatrix(r, 0));
            } catch (const DataError &) {
                // The delete below meets the same failure and says so in its own words.
            }
            const StoreOutcome deleted = CategoryStore::TryDeleteCategorySign(stored->sign);
            if (!deleted.done) {
                ShowOutcome(deleted);
                AfterRowsLeft();
                return;
            }
            if (rule) {
                const QString type = rule->itype.isNull() ? NoLimitTypeText()
                                                          : ConvertLimitType(rule->itype, HostTrue).toString();
                NoteUndo({UndoStep::Kind::Deleted, QString(),
                          {QString(), rule->sign, rule->name, type, rule->codes.join(QLatin1Char(','))},
                          rule->itype.isNull(), r});
            }
            TakeRowOut(r);
        }
    }
    AfterRowsLeft();
}

void frmVCAT::TakeRowOut(int r)
{
    EditGrid &g = *grdDisMod;
    if (g.Rows() == 2)
        LoadGrid();
    else
        g.RemoveItem(r);
    FollowStoredRows();
}

void frmVCAT::RemoveGoneRow(int r)
{
    TakeRowOut(r);
    AfterRowsLeft();
}

void frmVCAT::RemoveGoneRowOfId(const QString &id)
{
    for (int r = 1; r < grdDisMod->Rows(); ++r) {
        if (!id.trimmed().isEmpty() && grdDisMod->TextMatrix(r, 0) == id && grdDisMod->EditState() == 0) {
            RemoveGoneRow(r);
            return;
        }
    }
}

// Where the delete ends, done or not: the grid has the focus on column 1 of the current row.
void frmVCAT::AfterRowsLeft()
{
    EditGrid &g = *grdDisMod;
    g.SetFocus();
    g.SetCol(1);
    g.SetHighLight(0);
    if (g.Rows() == 1) {
        cmdUp->setEnabled(false);
        cmdDown->setEnabled(false);
    } else if (g.Row() >= 1) {
        // Another category may now be current without a row change from the grid. After a
        // failure the ledger may not answer: the mark stays, the user has seen why.
        try {
            RefreshInUseMarker(g.Row());
        } catch (const DataError &) {
        }
    }
}

} // namespace vcat
