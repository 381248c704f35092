#pragma once

#include <QString>

namespace vcat {

// The reason of a failed system call in the words of the program's messages; numbers the
// program does not expect to meet keep the system's own text.
QString SystemReason(int errorNumber);

} // namespace vcat
