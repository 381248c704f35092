/*
 * Checks what the user types into the category grid before it is kept. Each cell is checked for
 * dropped characters and width, and the type cell for being one of the known type texts. A sign or
 * name is also checked for being empty, holding # or ", or matching another row's key, and the
 * restricted accounts against the row's type and the chart. Every check returns a Refusal with its
 * message and box title, or nothing when the text is accepted.
 */
#include "EntryRules.h"

#include "LimitType.h"
#include "Texts.h"
#include "CellCharacters.h"

namespace vcat {
namespace {

// 错误提示 titles most refusals; 错误信息 only the two where the accounts cell disagrees with the type.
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

// The order of the checks decides which message is shown: empty first, then # or ", then a
// duplicate; row itself is skipped, so a cell never duplicates itself.
std::optional<Refusal> EntryRefusal(const QString &text, qint32 row, const EditorRows &rows, int column,
                                    const EntryMessages &messages)
{
    if (text.isEmpty())
        return Refusal{messages.empty, kErrorHint};
    if (text.contains(QLatin1Char('#')) || text.contains(QLatin1Char('"')))
        return Refusal{kForbiddenChars, kErrorHint};
    // Only the other rows are upper-cased: the candidate arrives already normalised.
    if (rows.OtherRowHolds(column, text, row))
        return Refusal{messages.duplicate, kErrorHint};
    return std::nullopt;
}

// Like SplitCodes, but the rest after the last comma is always an element, even when empty.
QStringList SplitForCheck(const QString &text)
{
    // Empty parts are kept: "1001,,1002" gives an empty middle element, which the lookup loop then
    // refuses.
    QStringList elements = text.split(QLatin1Char(','));
    for (QString &e : elements)
        e = e.trimmed();
    return elements;
}

struct CellInput {
    int width;
    QString what; // the column as its messages name it
};

// Any column other than 1, 2 and 3 is checked as the accounts column.
CellInput InputOf(int col)
{
    switch (col) {
    case kSignColumn:
        return {kSignWidth, QStringLiteral("凭证类别字")};
    case kNameColumn:
        return {kNameWidth, QStringLiteral("凭证类别名称")};
    case kTypeColumn:
        return {kTypeWidth, QStringLiteral("限制类型")};
    default:
        return {kLimitCodesWidth, QStringLiteral("限制科目")};
    }
}

} // namespace

AccountLookup ChartLookup(LedgerService &ledger)
{
    // The lookup holds ledger by reference, so the service must outlive the returned function.
    return [&ledger](const QString &code) {
        QString asked = code; // the service takes it by reference; ours stays as it is
        return ledger.LookupAccountCode(asked, 2, HostTrue);
    };
}

std::optional<Refusal> CellInputRefusal(int col, const QString &text)
{
    const CellInput input = InputOf(col);
    // Width is counted in QString code units, after the character check.
    if (HoldsCharactersCellsDrop(text))
        return Refusal{input.what + QStringLiteral("不能含控制字符或残缺的字符！"), kErrorHint};
    if (text.size() > input.width)
        return Refusal{QStringLiteral("%1最多%2个字符！").arg(input.what).arg(input.width), kErrorHint};
    if (col == kTypeColumn && !LimitTypeTexts().contains(text))
        return Refusal{QStringLiteral("限制类型只能是%1之一！").arg(LimitTypeTexts().join(QStringLiteral("、"))),
                       kErrorHint};
    return std::nullopt;
}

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

std::optional<Refusal> LimitCodesRefusal(const QString &text, qint32 row, const EditorRows &rows,
                                         const AccountLookup &chart)
{
    // The type comes from the row's own type cell, so the accounts are judged by the type as
    // currently shown, saved or not.
    const bool restricted = TypeNeedsLimitCodes(rows.CellText(row, kTypeColumn));
    const QString trimmed = text.trimmed();
    if (!restricted) {
        if (!trimmed.isEmpty())
            return Refusal{QStringLiteral("凭证类型无限制，不能输入限制科目！"), kErrorInfo};
        return std::nullopt;
    }
    if (trimmed.isEmpty())
        return Refusal{QStringLiteral("凭证类型有限制，必须输入限制科目！"), kErrorInfo};

    // For "1001, 1002," the elements are "1001", "1002" and a trailing empty one; each must come
    // back from the chart exactly as given.
    const QStringList elements = SplitForCheck(trimmed);
    const qsizetype last = elements.size() - 1;
    for (qsizetype j = 0; j <= last; ++j) {
        const QString answer = chart(elements.at(j));
        // Only a trailing empty element may come back empty: "1001," is accepted.
        if (answer != elements.at(j) || (answer.isEmpty() && j != last))
            return Refusal{QStringLiteral("科目编码有误！"), kErrorHint};
    }
    // Codes are compared as trimmed text, so "1001, 1001" is refused; the trailing empty element
    // can match no other, since an earlier empty one was already refused.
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
    // Unlike LimitCodesRefusal, this check does not trim the accounts cell, so a cell of blanks
    // passes it.
    if (TypeNeedsLimitCodes(typeText) && accountsCell.isEmpty())
        return Refusal{QStringLiteral("凭证类别有限制，必须输入限制科目！"), QStringLiteral("提示信息")};
    return std::nullopt;
}

bool TypeNeedsLimitCodes(const QString &typeText)
{
    // Every text other than the no-limit one needs codes, an empty or unknown type text included.
    return typeText != NoLimitTypeText();
}

} // namespace vcat
