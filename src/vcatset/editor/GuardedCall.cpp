#include "GuardedCall.h"

#include "DataError.h"
#include "MessageService.h"

#include <exception>

namespace vcat {

void RunGuarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DataError &e) {
        MsgBox(QStringLiteral("%1 %2").arg(e.Number()).arg(e.Description()), MsgStyle::Critical,
               QStringLiteral("错误信息"));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("%1 %2").arg(DataErrorNumber::Other).arg(QString::fromLocal8Bit(e.what())),
               MsgStyle::Critical, QStringLiteral("错误信息"));
    }
}

} // namespace vcat
