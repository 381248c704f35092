#pragma once

#include <QtGlobal>

namespace vcat {

// The host's Boolean: true is -1, false is 0, in every flag and check result exchanged with it.
using HostBool = qint16;
inline constexpr HostBool HostTrue = -1;
inline constexpr HostBool HostFalse = 0;

constexpr HostBool ToHost(bool b) { return b ? HostTrue : HostFalse; }
// Any non-zero value is true for the host's If; only exact -1 is the canonical true.
constexpr bool FromHost(HostBool b) { return b != HostFalse; }

} // namespace vcat
