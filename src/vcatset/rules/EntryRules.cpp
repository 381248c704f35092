#include "EntryRules.h"

#include "LimitType.h"
#include "Texts.h"
#include "basVcat.h"

namespace vcat {
namespace {

const QString kErrorHint = QStringLiteral("错误提示");
const QString kErrorInfo = QStringLiteral("错误信息");
const QString kForbiddenChars = QStringLiteral("不能输入#或\"！");

constexpr int kSignColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kTypeColumn = 3;

struct EntryMessages {
    QString empty;
    QString duplicate;
};

std::optional<Refusal> EntryRefusal(const QString &text, qint32 row, const EditorRows &rows, int column,
                                    const EntryMessages &messages)
{
    if (text.isEmpty())
        return Refusal{messages.empty, kErrorHint};
    if (text.contains(QLatin1Char('#')) || text.contains(QLatin1Char('"')))
        return Refusal{kForbiddenChars, kErrorHint};
    // Only the other rows are upper-cased: the candidate arrives already normalised.
    for (int i = 1; i < rows.RowCount(); ++i) {
        if (i != row && rows.CellText(i, column).toUpper() == text)
            return Refusal{messages.duplicate, kErrorHint};
    }
    return std::nullopt;
}

// Like SplitCodes, but the rest after the last comma is always an element, even when empty.
QStringList SplitForCheck(const QString &text)
{
    QStringList elements = text.split(QLatin1Char(','));
    for (QString &e : elements)
        e = e.trimmed();
    return elements;
}

} // namespace

std::optional<Refusal> SignRefusal(const QString &text, qint32 row, const EditorRows &rows)
{
    return EntryRefusal(text, row, rows, kSignColumn,
                        {QStringLiteral("凭证类别字不能为空！"), QStringLiteral("凭证类别字不能重复！")});
}

std::optional<Refusal> NameRefusal(const QString &text, qint32 row, const EditorRows &rows)
{
    return EntryRefusal(text, row, rows, kNameColumn,
                        {QStringLiteral("凭证类别名称不能为空！"), QStringLiteral("凭证类别名称不能重复！")});
}

std::optional<Refusal> LimitCodesRefusal(const QString &text, qint32 row, const EditorRows &rows)
{
    const bool restricted = TypeNeedsLimitCodes(rows.CellText(row, kTypeColumn));
    const QString trimmed = text.trimmed();
    if (!restricted) {
        if (!trimmed.isEmpty())
            return Refusal{QStringLiteral("凭证类型无限制，不能输入限制科目！"), kErrorInfo};
        return std::nullopt;
    }
    if (trimmed.isEmpty())
        return Refusal{QStringLiteral("凭证类型有限制，必须输入限制科目！"), kErrorInfo};

    const QStringList elements = SplitForCheck(trimmed);
    const qsizetype last = elements.size() - 1;
    for (qsizetype j = 0; j <= last; ++j) {
        QString code = elements.at(j); // the service takes it by reference; ours stays as it is
        const QString answer = basVcat::gLedger()->LookupAccountCode(code, 2, HostTrue);
        // Only a trailing empty element may come back empty: "1001," is accepted.
        if (answer != elements.at(j) || (answer.isEmpty() && j != last))
            return Refusal{QStringLiteral("科目编码有误！"), kErrorHint};
    }
    for (qsizetype k = 0; k < last; ++k) {
        for (qsizetype l = k + 1; l <= last; ++l) {
            if (elements.at(l) == elements.at(k))
                return Refusal{QStringLiteral("科目编码不能重复！"), kErrorHint};
        }
    }
    return std::nullopt;
}

std::optional<Refusal> RowLimitRefusal(const QString &typeText, const QString &accountsCell)
{
    if (TypeNeedsLimitCodes(typeText) && accountsCell.isEmpty())
        return Refusal{QStringLiteral("凭证类别有限制，必须输入限制科目！"), QStringLiteral("提示信息")};
    return std::nullopt;
}

bool TypeNeedsLimitCodes(const QString &typeText)
{
    return typeText != NoLimitTypeText();
}

} // namespace vcat
