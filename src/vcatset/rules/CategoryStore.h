#pragma once

#include "CategoryRow.h"
#include "StoreOutcome.h"
#include "VcatVoucherCheck.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vcat::CategoryStore {

// Opens rsDsign over the categories in display order and rsDsigns over dsigns; rsDsigns is
// read when a save first uses it.
void OpenCategorySets();
// Every category of rsDsign as last opened, display order.
QList<CategoryRow> ReadCategoryRows();
// The restricted codes of a sign as stored, comma-joined, unsorted.
QString GetLimitCodes(const QString &csign);
// Empty when nothing uses the category, else the ledger's text saying what does.
QString IsCategoryUsed(const QString &csign);

struct SaveRowInput {
    qint32 row = 0;         // grid position, stored as isignseq
    QString id;             // id cell text (" 12", "12" or empty for a new row)
    QString sign;
    QString name;
    QString typeText;
    QString limitCodes;     // accounts text, trimmed
    bool isNew = false;     // bAdding
    bool inUse = false;     // the in-use marker is shown
    bool keepType = false;  // the user left the type as stored: it is not rewritten (a Null
                            // type stays Null although the grid shows it as 无限制)
    bool typeNull = false;  // store the type as Null: an untyped category given back as it was
};

struct SaveRowResult {
    bool ok = false;
    QString newId;          // new row only, no leading blank
    QStringList codes;      // the split accounts text
    StoreOutcome refusal;   // when not ok: the message that says why
    bool gone = false;      // the row's record was deleted meanwhile
    QVariant typeBefore;    // an existing row's itype as stored before the save (Null: untyped)
};

// One transaction; on failure shows "number description" under "提示", rolls back, ok=false.
SaveRowResult SaveCategoryRow(const SaveRowInput &input);
// The same save without a message: a failure comes back in the result's refusal ("此凭证类别
// 已经被其他用户删除！" under "提示信息" for a record that is gone). The caller learns the new
// id from the result, once the transaction is over.
SaveRowResult TrySaveCategoryRow(const SaveRowInput &input);
// 0 once the delete is committed, else the error number (3200: related records refuse the
// delete). rsDsign is opened afresh after the commit; when that fails it is let go and opened
// again on its next use, and the delete still counts as done.
int DeleteCategorySign(const QString &csign);
// The delete without a message. Refused, under "提示信息": 3200 "凭证类别已被其他系统使用，
// 不能删除！", any other number "number description" of the error table.
StoreOutcome TryDeleteCategorySign(const QString &csign);
// Writes positions 1..n of the given signs into dsign and GL_accvouch.
void SaveOrder(const QStringList &signs);
// The same for the categories stored under the given ids, in that order, each by its sign as
// stored; an id no longer stored takes no position.
void SaveOrderOfIds(const QList<qlonglong> &ids);
// The same without a message. Refused: "number description" under "提示", nothing written.
StoreOutcome TrySaveOrderOfIds(const QList<qlonglong> &ids);
// Whether the stored positions already give these categories this order, each its own
// position; ids no longer stored are passed over.
bool OrderHeldBy(const QList<qlonglong> &ids);

// A category as stored now under a grid row's id, whatever the row's cells show (an unsaved
// edit of the sign is not what the ledger's vouchers carry).
struct StoredCategory {
    QString sign;
    QString name;
};
// None for a row never stored (empty id) or a record that is gone.
std::optional<StoredCategory> StoredUnder(const QString &idText);
// The restriction stored now under a grid row's id (sign, name, itype and codes), read by one
// statement; none for a row never stored or a record that is gone.
std::optional<CategoryRule> StoredRuleUnder(const QString &idText);
// The id cell's text as a number (" 12" gives 12); nothing readable gives 0.
qlonglong IdNumber(const QString &text);

} // namespace vcat::CategoryStore
