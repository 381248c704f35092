#pragma once

#include "VcatVoucherCheck.h"

namespace vcat::check {

// The type a stored itype restricts by: 1 to 4, or 0 for Null, 0, a text or any other number
// (all of which hold every voucher).
int RestrictionType(const QVariant &itype);

// Whether a line's account is restricted by code: the account itself or one below it in the
// chart. An empty code is no account and matches nothing.
bool OnRestrictedAccount(const QString &account, const QString &code);

// The restriction of a category judged on one voucher, by the same rule the audit's statement
// applies to stored vouchers (docs/audit.md). A restricted type without accounts is judged
// over no accounts and its refusal says so.
VoucherVerdict CheckVoucher(const CategoryRule &rule, const QList<VoucherCheckLine> &lines);

} // namespace vcat::check
