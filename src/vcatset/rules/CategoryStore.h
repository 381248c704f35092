#pragma once

#include "CategoryRow.h"
#include "StoreOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
};

// Called inside the save at the points where the editor must learn of them.
struct SaveRowHooks {
    std::function<void(const QString &newId)> onNewId;   // new row: its id, as soon as known
    std::function<void()> onAddingEnded;                 // new row: codes written, before commit
};

struct SaveRowResult {
    bool ok = false;
    QString newId;          // new row only, no leading blank
    QStringList codes;      // the split accounts text
    StoreOutcome refusal;   // when not ok: the message that says why
};

// One transaction; on failure shows "number description" under "提示", rolls back, ok=false.
SaveRowResult SaveCategoryRow(const SaveRowInput &input, const SaveRowHooks &hooks = {});
// The same save without a message: a failure comes back in the result's refusal.
SaveRowResult TrySaveCategoryRow(const SaveRowInput &input, const SaveRowHooks &hooks = {});
// 0 once the delete is committed, else the error number (3200: related records refuse the
// delete). rsDsign is opened afresh after the commit; when that fails it is let go and opened
// again on its next use, and the delete still counts as done.
int DeleteCategorySign(const QString &csign);
// Writes positions 1..n of the given signs into dsign and GL_accvouch.
void SaveOrder(const QStringList &signs);
// The same for the categories stored under the given ids, in that order, each by its sign as
// stored; an id no longer stored takes no position.
void SaveOrderOfIds(const QList<qlonglong> &ids);
// The id cell's text as a number (" 12" gives 12); nothing readable gives 0.
qlonglong IdNumber(const QString &text);

} // namespace vcat::CategoryStore
