/*
 * Accepts checks the database rule first and the name's ending only after, so the first problem
 * found is the one refused hears.
 */
#include "OutputGuard.h"

#include "OutputTarget.h"

#include <QFileInfo>

namespace vcat {

namespace {

QString KindProblem(const QString &path, const QStringList &extensions)
{
    // No extensions means any name passes; otherwise xlsx and csv, for example, read ".xlsx 或
    // .csv" in the message.
    if (extensions.isEmpty() || !NamesAnotherKind(path, extensions))
        return {};
    QStringList dotted;
    for (const QString &e : extensions)
        dotted << QLatin1Char('.') + e;
    return QStringLiteral("文件名 %1 与所写的文件不符：应以 %2 结尾").arg(QFileInfo(path).fileName(), dotted.join(QStringLiteral(" 或 ")));
}

} // namespace

bool OutputGuard::Accepts(const QString &path, const QStringList &extensions) const
{
    QString problem = OutputTargetProblem(path, protectedFiles);
    if (problem.isEmpty())
        problem = KindProblem(path, extensions);
    if (problem.isEmpty())
        return true;
    if (refused)
        refused(problem);
    return false;
}

} // namespace vcat
