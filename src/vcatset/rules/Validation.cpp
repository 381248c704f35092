#include "Validation.h"

#include "EntryRules.h"
#include "MessageService.h"
#include "basVcat.h"

namespace vcat {
namespace {

// Shows the refusal, if any, and gives the host Boolean of the check.
HostBool Shown(const std::optional<Refusal> &refusal)
{
    if (!refusal)
        return HostTrue;
    MsgBox(refusal->text, refusal->style, refusal->title);
    return HostFalse;
}

} // namespace

HostBool CheckSign(const QString &text, qint32 row, const EditorRows &rows)
{
    return Shown(SignRefusal(text, row, rows));
}

HostBool CheckName(const QString &text, qint32 row, const EditorRows &rows)
{
    return Shown(NameRefusal(text, row, rows));
}

HostBool CheckLimitCodes(const QString &text, qint32 row, const EditorRows &rows)
{
    return Shown(LimitCodesRefusal(text, row, rows, ChartLookup(*basVcat::gLedger())));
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

bool TypeClearsLimitCodes(const QString &typeText)
{
    return !TypeNeedsLimitCodes(typeText);
}

} // namespace vcat
