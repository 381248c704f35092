#pragma once

#include "CategoryStore.h"
#include "StoreOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vcat {

// The category editor's storage work without a window: it reads and writes through
// CategoryStore on the module's ledger service and recordsets, and says how each piece of
// work came out instead of showing a message, so that the window decides when to show it.
class CategorySession {
public:
    struct SaveOutcome : StoreOutcome {
        QString newId;      // new row: its id, no leading blank (also after a failed commit)
        QStringList codes;  // the accounts text split into codes; empty unless done
    };

    // Opens rsDsign and rsDsigns afresh.
    void Open();
    // Every category in display order, as rsDsign was last opened.
    QList<CategoryRow> Rows();
    // Empty when nothing uses the category, else the ledger's text saying what does.
    QString Usage(const QString &sign);

    // One row in one transaction. Refused: the record was deleted by another user
    // ("此凭证类别已经被其他用户删除！" under "提示信息"), or a failure ("number description"
    // under "提示"); either way nothing of the row is stored.
    SaveOutcome SaveRow(const CategoryStore::SaveRowInput &input,
                        const CategoryStore::SaveRowHooks &hooks = {});
    // Deletes the category by its sign. Refused, under "提示信息": 3200 "凭证类别已被其他系统使用，
    // 不能删除！", any other number "number description" of the error table.
    StoreOutcome DeleteSign(const QString &sign);
    // Writes the display order of all categories and their vouchers in one transaction.
    // Refused: "number description" under "提示", nothing written.
    StoreOutcome SaveOrder(const QStringList &signs);
    // The same by the ids of the stored categories, in display order.
    StoreOutcome SaveOrderOfIds(const QList<qlonglong> &ids);
};

} // namespace vcat
