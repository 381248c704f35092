#pragma once

#include <QString>

namespace vcat {

// The folder the component runs from: the folder of the library or program that holds this
// code, unless one was set (tests, builds that keep the help file elsewhere). The help file and
// the report templates live there.
QString ComponentFolder();
void SetComponentFolder(const QString &folder);

} // namespace vcat
