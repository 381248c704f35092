/*
 * Turns whatever exception is in flight into a Failure, and runs work so that no exception
 * escapes: Guarded catches it, converts it through CurrentFailure, then hands it to report.
 */
#include "Failure.h"

#include "DataError.h"

#include <exception>

namespace vcat {

Failure CurrentFailure()
{
    try {
        // Rethrowing the active exception lets the catch clauses below sort it by type.
        throw;
    } catch (const DataError &e) {
        return {e.Number(), e.Description(), DataErrorDetail(e)};
    } catch (const std::exception &e) {
        return {DataErrorNumber::Other, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {DataErrorNumber::Other, QStringLiteral("未知错误")};
    }
}

bool Guarded(const std::function<void()> &work, const std::function<void(const Failure &)> &report)
{
    try {
        work();
        return true;
    } catch (...) {
        const Failure failure = CurrentFailure();
        // A failure of the report itself must not cross the event loop either.
        try {
            if (report)
                report(failure);
        } catch (...) {
        }
    }
    return false;
}

} // namespace vcat
