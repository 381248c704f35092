#pragma once

namespace vcat::app {

// What the host program's exit code says happened.
namespace ExitCode {
inline constexpr int Done = 0;
inline constexpr int Failed = 1;       // a failure, shown with its error number
inline constexpr int BadArguments = 2; // nothing was opened or changed
inline constexpr int Refused = 3;      // the operator's right or the function lock said no
inline constexpr int Found = 4;        // the audit found something; a history not whole; an import not whole; a voucher refused
} // namespace ExitCode

} // namespace vcat::app
