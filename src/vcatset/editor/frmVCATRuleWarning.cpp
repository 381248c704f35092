#include "frmVCAT.h"

#include "CategoryStore.h"
#include "EditGrid.h"
#include "LimitType.h"
#include "MessageService.h"
#include "NewRuleBreaks.h"
#include "Validation.h"
#include "basVcat.h"

#include <QStringList>

namespace vcat {

namespace {

// How many of the vouchers the question names.
constexpr int kVouchersNamed = 5;

QString Question(bool isNew, const audit::NewRuleBreaks &breaks)
{
    QStringList named;
    for (const auto &v : breaks.first)
        named << audit::VoucherLabel(v);
    QString list = named.join(QStringLiteral("、"));
    if (breaks.vouchers > named.size())
        list += QStringLiteral(" ……");
    const QString text = isNew
        ? QStringLiteral("此凭证类别的限制类型与限制科目将使本类别已记账的 %1 张凭证不符合限制（%2），是否仍要保存？")
        : QStringLiteral("修改后的限制类型与限制科目将使本类别已记账的 %1 张凭证不再符合限制（%2），是否仍要保存？");
    return text.arg(breaks.vouchers).arg(list);
}

} // namespace

// Only a rule that differs from the stored one is judged against the stored vouchers; a save
// that leaves type and codes as they are reads no voucher.
bool frmVCAT::ConfirmRuleForStoredVouchers(int row, bool isNew, const QString &accounts)
{
    const EditGrid &g = *grdDisMod;
    CategoryRule now;
    now.sign = g.TextMatrix(row, 1);
    now.itype = ConvertLimitType(g.TextMatrix(row, 3), HostFalse);
    if (!accounts.isEmpty())
        now.codes = SplitCodes(accounts);
    CategoryRule was;
    if (!isNew) {
        const std::optional<CategoryRule> stored = CategoryStore::StoredRuleUnder(g.TextMatrix(row, 0));
        // A record gone is the save's to report.
        if (!stored)
            return true;
        was = *stored;
        // The vouchers carry the stored sign of a category in use: the grid's is never saved.
        if (m_rowInUse)
            now.sign = was.sign;
    }
    if (audit::SameRule(was, now))
        return true;
    const audit::NewRuleBreaks breaks = audit::FindNewRuleBreaks(
        *basVcat::gLedger()->LedgerDatabase(), now.sign, was, now, kVouchersNamed);
    if (breaks.vouchers == 0)
        return true;
    return MsgBox(Question(isNew, breaks), MsgStyle::YesNoDefaultNo, QStringLiteral("保存确认")) == MsgAnswer::Yes;
}

} // namespace vcat
