#pragma once

#include "ComponentFolder.h"

#include <QString>

namespace vcat {

// The help file in a folder: one separator between folder and file name.
QString HelpFilePath(const QString &folder);

} // namespace vcat
