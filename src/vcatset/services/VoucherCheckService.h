#pragma once

#include "VcatVoucherCheck.h"

namespace vcat {

// The voucher check as the plugin's root object offers it to a host.
class VoucherCheckService : public VcatVoucherCheck {
public:
    CategoryRule ReadRule(const LedgerServicePtr &ledger, const QString &sign) override;
    VoucherVerdict CheckVoucher(const CategoryRule &rule, const QList<VoucherCheckLine> &lines) override;
};

} // namespace vcat
