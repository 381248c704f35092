/*
 * Reads one voucher category's rule from the ledger database and hands the check itself to
 * check::CheckVoucher. ReadRule first fills name and type from dsign. It then reads the account
 * codes from dsigns, but only when RestrictionType of that type is not 0.
 */
#include "VoucherCheckService.h"

#include "VoucherCheck.h"

namespace vcat {

CategoryRule VoucherCheckService::ReadRule(const LedgerServicePtr &ledger, const QString &sign)
{
    Database &db = *ledger->LedgerDatabase();
    CategoryRule rule;
    rule.sign = sign;
    // A sign with no dsign row leaves name and itype unset, so whether codes are still read
    // depends on what RestrictionType makes of that empty itype.
    auto category = db.OpenRecordset(QStringLiteral("SELECT ctext, itype FROM dsign WHERE csign = ?"), dbOpenSnapshot, {sign});
    if (!category->Eof()) {
        rule.name = category->Fields(QStringLiteral("ctext")).Value.toString();
        rule.itype = category->Fields(QStringLiteral("itype")).Value;
    }
    category->Close();
    // Restricted accounts stored for an unrestricted category are ignored, as the editor does.
    if (check::RestrictionType(rule.itype) == 0)
        return rule;
    // The codes come sorted by ccode, so the rule's list keeps a stable order from one read to the
    // next.
    auto codes = db.OpenRecordset(QStringLiteral("SELECT ccode FROM dsigns WHERE csign = ? ORDER BY ccode"),
                                  dbOpenSnapshot, {sign});
    for (; !codes->Eof(); codes->MoveNext())
        rule.codes << codes->Fields(QStringLiteral("ccode")).Value.toString();
    codes->Close();
    return rule;
}

VoucherVerdict VoucherCheckService::CheckVoucher(const CategoryRule &rule, const QList<VoucherCheckLine> &lines)
{
    return check::CheckVoucher(rule, lines);
}

} // namespace vcat
