/*
 * Passes the category editor's storage work to CategoryStore and turns each result into a
 * StoreOutcome the window can show later. A save's result is copied into a SaveOutcome, a delete's
 * error number becomes a titled refusal, and a DataError thrown while writing the order becomes a
 * refusal titled 提示.
 */
#include "CategorySession.h"

#include "DataError.h"

namespace vcat {

void CategorySession::Open() { CategoryStore::OpenCategorySets(); }

QList<CategoryRow> CategorySession::Rows() { return CategoryStore::ReadCategoryRows(); }

QString CategorySession::Usage(const QString &sign) { return CategoryStore::IsCategoryUsed(sign); }

CategorySession::SaveOutcome CategorySession::SaveRow(const CategoryStore::SaveRowInput &input,
                                                      const CategoryStore::SaveRowHooks &hooks)
{
    const CategoryStore::SaveRowResult result = CategoryStore::TrySaveCategoryRow(input, hooks);
    SaveOutcome outcome;
    // Only the StoreOutcome base is assigned here, so newId and codes are copied separately below;
    // a success replaces the empty refusal with Done.
    static_cast<StoreOutcome &>(outcome) = result.ok ? StoreOutcome::Done() : result.refusal;
    // A new row's id comes back even when the commit failed, because the store returns it in its
    // refusals too.
    outcome.newId = result.newId;
    outcome.codes = result.codes;
    return outcome;
}

StoreOutcome CategorySession::DeleteSign(const QString &sign)
{
    const int number = CategoryStore::DeleteCategorySign(sign);
    // Zero means the delete was committed, even when reopening rsDsign afterwards failed.
    if (number == 0)
        return StoreOutcome::Done();
    const QString title = QStringLiteral("提示信息");
    if (number == DataErrorNumber::RelatedRecords)
        return StoreOutcome::Refused(number, QStringLiteral("凭证类别已被其他系统使用，不能删除！"), title);
    // A lock, a read-only or damaged ledger, a lost connection: nothing was deleted, and the
    // user reads why, not that somebody else deleted the category.
    return StoreOutcome::Refused(number, QString::number(number) + QLatin1Char(' ') + DataErrorText(number), title);
}

namespace {

// Any exception other than DataError passes through to the caller untouched.
template <typename Write>
StoreOutcome OrderOutcome(Write write)
{
    try {
        write();
    } catch (const DataError &e) {
        return StoreOutcome::Refused(e.Number(), QString::number(e.Number()) + QLatin1Char(' ') + e.Description(),
                                     QStringLiteral("提示"));
    }
    return StoreOutcome::Done();
}

} // namespace

StoreOutcome CategorySession::SaveOrder(const QStringList &signs)
{
    // An empty list writes nothing and comes back as Done.
    return OrderOutcome([&] { CategoryStore::SaveOrder(signs); });
}

StoreOutcome CategorySession::SaveOrderOfIds(const QList<qlonglong> &ids)
{
    // Ids no longer stored drop out; when none remain, nothing is renumbered and the outcome is
    // still Done.
    return OrderOutcome([&] { CategoryStore::SaveOrderOfIds(ids); });
}

} // namespace vcat
