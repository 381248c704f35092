#include "OutputGuard.h"

#include "OutputTarget.h"

namespace vcat {

bool OutputGuard::Accepts(const QString &path) const
{
    const QString problem = OutputTargetProblem(path, protectedFiles);
    if (problem.isEmpty())
        return true;
    if (refused)
        refused(problem);
    return false;
}

} // namespace vcat
