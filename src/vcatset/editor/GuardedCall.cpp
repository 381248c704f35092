/*
 * Runs event work under Guarded; a failure is noted as shown, then reported in a critical message.
 */
#include "GuardedCall.h"

#include "Failure.h"
#include "MessageService.h"
#include "ShownFailures.h"

namespace vcat {

bool RunGuarded(const std::function<void()> &work)
{
    return Guarded(work, [](const Failure &failure) {
        basVcat::NoteFailureShown(failure);
        MsgBox(failure.Text(), MsgStyle::Critical, QStringLiteral("错误信息"));
    });
}

} // namespace vcat
