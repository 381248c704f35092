/*
 * Judges one voucher's lines by a category's restriction in memory. RestrictionType reduces the
 * stored type to 1–4 or 0, and CheckVoucher sorts the lines that count for that type into matching
 * and others by code prefix. A broken rule fills the verdict with the lines to name and a refusal
 * text.
 */
#include "VoucherCheck.h"

namespace vcat::check {

namespace {

// The type names as the editor's pick list shows them, by type 1 to 4.
const char *const kTypeNames[] = {"借方必有", "贷方必有", "凭证必无", "凭证必有"};

bool OnAny(const QString &account, const QStringList &codes)
{
    for (const QString &code : codes) {
        if (OnRestrictedAccount(account, code))
            return true;
    }
    return false;
}

// Drops empty codes, so the refusal lists only real codes and a rule with only empty codes counts
// as having none.
QStringList Accounts(const QStringList &codes)
{
    QStringList accounts;
    for (const QString &code : codes) {
        if (!code.isEmpty())
            accounts << code;
    }
    return accounts;
}

// Lines are numbered from 1 for the user: indexes 0 and 2 give "1、3".
QString LineNumbers(const QList<int> &lines)
{
    QStringList numbers;
    for (int i : lines)
        numbers << QString::number(i + 1);
    return numbers.join(QStringLiteral("、"));
}

} // namespace

int RestrictionType(const QVariant &itype)
{
    if (itype.isNull())
        return 0;
    bool ok = false;
    const double code = itype.toDouble(&ok);
    // Only whole values 1 to 4 count: 2 and 2.0 give 2, while 2.5, 5 or a non-numeric text give 0.
    return ok && code >= 1 && code <= 4 && code == int(code) ? int(code) : 0;
}

bool OnRestrictedAccount(const QString &account, const QString &code)
{
    return !code.isEmpty() && account.startsWith(code);
}

VoucherVerdict CheckVoucher(const CategoryRule &rule, const QList<VoucherCheckLine> &lines)
{
    VoucherVerdict verdict;
    const int type = RestrictionType(rule.itype);
    if (type == 0)
        return verdict;
    const QStringList accounts = Accounts(rule.codes);
    // matching: lines on the accounts that count for the type; others: the lines to name if
    // none does (every debit line, every credit line, every line).
    QList<int> matching;
    QList<int> others;
    for (int i = 0; i < lines.size(); ++i) {
        const VoucherCheckLine &l = lines[i];
        // Type 1 looks only at debit lines, 2 only at credit lines, 3 and 4 at every line; lines
        // that do not count are named nowhere.
        const bool counts = type == 1 ? l.debit != 0 : type == 2 ? l.credit != 0 : true;
        if (!counts)
            continue;
        (OnAny(l.code, accounts) ? matching : others).append(i);
    }
    const bool breaks = type == 3 ? !matching.isEmpty() : matching.isEmpty();
    if (!breaks)
        return verdict;
    verdict.holds = false;
    // Type 3 names the lines that used the codes; the others name the counted lines that missed
    // them.
    verdict.lines = type == 3 ? matching : others;
    const QString category = rule.name.isEmpty() ? rule.sign : QStringLiteral("%1（%2）").arg(rule.name, rule.sign);
    const QString typeName = QString::fromUtf8(kTypeNames[type - 1]);
    // With no codes nothing can match, so types 1, 2 and 4 always break and get this refusal
    // instead of a list of codes.
    if (accounts.isEmpty()) {
        verdict.refusal = QStringLiteral("%1：%2，但本类别未设限制科目，没有凭证能满足").arg(category, typeName);
        return verdict;
    }
    const QString ruleText = typeName + QLatin1Char(' ') + accounts.join(QStringLiteral("、"));
    switch (type) {
    case 1:
        verdict.refusal = QStringLiteral("%1：%2，本凭证借方没有这些科目").arg(category, ruleText);
        break;
    case 2:
        verdict.refusal = QStringLiteral("%1：%2，本凭证贷方没有这些科目").arg(category, ruleText);
        break;
    case 3:
        verdict.refusal = QStringLiteral("%1：%2，本凭证第 %3 行用了这些科目").arg(category, ruleText, LineNumbers(matching));
        break;
    default:
        verdict.refusal = QStringLiteral("%1：%2，本凭证没有这些科目").arg(category, ruleText);
        break;
    }
    return verdict;
}

} // namespace vcat::check
