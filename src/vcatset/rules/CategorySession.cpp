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
    static_cast<StoreOutcome &>(outcome) = result.ok ? StoreOutcome::Done() : result.refusal;
    outcome.newId = result.newId;
    outcome.codes = result.codes;
    return outcome;
}

StoreOutcome CategorySession::DeleteSign(const QString &sign)
{
    const int number = CategoryStore::DeleteCategorySign(sign);
    if (number == 0)
        return StoreOutcome::Done();
    const QString title = QStringLiteral("提示信息");
    if (number == DataErrorNumber::RelatedRecords)
        return StoreOutcome::Refused(number, QStringLiteral("凭证类别已被其他系统使用，不能删除！"), title);
    // A lost connection deleted nothing: the user reads why, not that someone else deleted it.
    if (number == DataErrorNumber::ConnectionLost)
        return StoreOutcome::Refused(number, QString::number(number) + QLatin1Char(' ') + DataErrorText(number),
                                     QStringLiteral("提示"));
    return StoreOutcome::Refused(number, QStringLiteral("此凭证类别已经被其他用户删除！"), title);
}

StoreOutcome CategorySession::SaveOrder(const QStringList &signs)
{
    try {
        CategoryStore::SaveOrder(signs);
    } catch (const DataError &e) {
        return StoreOutcome::Refused(e.Number(), QString::number(e.Number()) + QLatin1Char(' ') + e.Description(),
                                     QStringLiteral("提示"));
    }
    return StoreOutcome::Done();
}

} // namespace vcat
