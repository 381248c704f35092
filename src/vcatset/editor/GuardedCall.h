#pragma once

#include <functional>

namespace vcat {

// Runs one piece of work started by an event; a failure is shown as number and description
// under "错误信息" and goes no further, so nothing crosses the event loop. Gives whether the
// work went through.
bool RunGuarded(const std::function<void()> &work);

} // namespace vcat
