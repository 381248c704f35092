#pragma once

#include "Failure.h"

#include <optional>

namespace vcat::basVcat {

// The last failure (error number and description) that a window of the component showed to
// the user during the host's current call. The host reads it when the call returns: the user
// saw the box, and a script running the host must learn of it too.
void NoteFailureShown(const Failure &failure);
// The number alone, described as the data-access layer describes it.
void NoteFailureShown(int number);
std::optional<Failure> LastFailureShown();
// At the start of each call of the host.
void ForgetFailuresShown();

} // namespace vcat::basVcat
