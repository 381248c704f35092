#pragma once

#include <QString>

namespace vcat {

// The folder the component runs from: the folder of the library or program that holds this
// code, unless one was set (tests, builds that keep the help file elsewhere).
QString ComponentFolder();
void SetComponentFolder(const QString &folder);

// The help file in a folder: one separator between folder and file name.
QString HelpFilePath(const QString &folder);

} // namespace vcat
