/*
 * Joins folder and help file name, adding a slash only when the folder lacks one.
 */
#include "HelpFile.h"

namespace vcat {

QString HelpFilePath(const QString &folder)
{
    const QString name = QStringLiteral("zovcat.hlp");
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace vcat
