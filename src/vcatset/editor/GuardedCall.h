#pragma once

#include <functional>

namespace vcat {

// Runs one piece of work started by an event; a failure is shown as number and description
// and goes no further, so nothing crosses the event loop.
void RunGuarded(const std::function<void()> &work);

} // namespace vcat
