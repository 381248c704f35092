#include "Validation.h"

#include "MessageService.h"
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
constexpr qint16 kNoLimitText = 43;

HostBool Refuse(const QString &message, const QString &title)
{
    MsgBox(message, MsgStyle::Information, title);
    return HostFalse;
}

struct EntryMessages {
    QString empty;
    QString duplicate;
};

// Sign and name follow one rule: not empty, no # or ", not another data row's (upper-cased) text.
HostBool CheckEntry(const QString &text, qint32 row, const EditorRows &rows, int column,
                    const EntryMessages &messages)
{
    if (text.isEmpty())
        return Refuse(messages.empty, kErrorHint);
    if (text.contains(QLatin1Char('#')) || text.contains(QLatin1Char('"')))
        return Refuse(kForbiddenChars, kErrorHint);
    // Only the other rows are upper-cased: the candidate arrives already normalised.
    for (int i = 1; i < rows.RowCount(); ++i) {
        if (i != row && rows.CellText(i, column).toUpper() == text)
            return Refuse(messages.duplicate, kErrorHint);
    }
    return HostTrue;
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

HostBool CheckSign(const QString &text, qint32 row, const EditorRows &rows)
{
    return CheckEntry(text, row, rows, kSignColumn,
                      {QStringLiteral("凭证类别字不能为空！"), QStringLiteral("凭证类别字不能重复！")});
}

HostBool CheckName(const QString &text, qint32 row, const EditorRows &rows)
{
    return CheckEntry(text, row, rows, kNameColumn,
                      {QStringLiteral("凭证类别名称不能为空！"), QStringLiteral("凭证类别名称不能重复！")});
}

HostBool CheckLimitCodes(const QString &text, qint32 row, const EditorRows &rows)
{
    const bool restricted = TypeNeedsLimitCodes(rows.CellText(row, kTypeColumn));
    const QString trimmed = text.trimmed();
    if (!restricted) {
        if (!trimmed.isEmpty())
            return Refuse(QStringLiteral("凭证类型无限制，不能输入限制科目！"), kErrorInfo);
        return HostTrue;
    }
    if (trimmed.isEmpty())
        return Refuse(QStringLiteral("凭证类型有限制，必须输入限制科目！"), kErrorInfo);

    const QStringList elements = SplitForCheck(trimmed);
    const qsizetype last = elements.size() - 1;
    for (qsizetype j = 0; j <= last; ++j) {
        QString code = elements.at(j); // the service takes it by reference; ours stays as it is
        const QString answer = basVcat::gLedger()->LookupAccountCode(code, 2, HostTrue);
        // Only a trailing empty element may come back empty: "1001," is accepted.
        if (answer != elements.at(j) || (answer.isEmpty() && j != last))
            return Refuse(QStringLiteral("科目编码有误！"), kErrorHint);
    }
    for (qsizetype k = 0; k < last; ++k) {
        for (qsizetype l = k + 1; l <= last; ++l) {
            if (elements.at(l) == elements.at(k))
                return Refuse(QStringLiteral("科目编码不能重复！"), kErrorHint);
        }
    }
    return HostTrue;
}

QStringList SplitCodes(const QString &text)
{
    QStringList codes;
    QString rest = text;
    qsizetype comma = rest.indexOf(QLatin1Char(','));
    while (comma >= 0) {
        codes.append(rest.left(comma).trimmed());
        rest = rest.mid(comma + 1);
        comma = rest.indexOf(QLatin1Char(','));
    }
    // No empty last element: "1001," is the single code 1001.
    if (!rest.isEmpty())
        codes.append(rest.trimmed());
    return codes;
}

QString NormaliseSignOrName(const QString &text)
{
    return text.trimmed().toUpper();
}

QString NormaliseLimitCodes(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An all-blank cell is left as typed; the row commit refuses it later with its own message.
    if (trimmed.isEmpty())
        return text;
    if (trimmed.endsWith(QLatin1Char(',')))
        return trimmed.chopped(1);
    return trimmed;
}

bool TypeNeedsLimitCodes(const QString &typeText)
{
    return typeText != LoadText(kNoLimitText);
}

bool TypeClearsLimitCodes(const QString &typeText)
{
    return !TypeNeedsLimitCodes(typeText);
}

} // namespace vcat
