/*
 * Keeps the last shown failure in one function-local optional. Each note replaces the one before,
 * and ForgetFailuresShown empties it, so LastFailureShown returns nullopt.
 */
#include "ShownFailures.h"

#include "DataError.h"

namespace vcat::basVcat {
namespace {

std::optional<Failure> &Last()
{
    static std::optional<Failure> last;
    return last;
}

} // namespace

void NoteFailureShown(const Failure &failure) { Last() = failure; }

void NoteFailureShown(int number) { Last() = Failure{number, DataErrorText(number), {}}; }

std::optional<Failure> LastFailureShown() { return Last(); }

void ForgetFailuresShown() { Last().reset(); }

} // namespace vcat::basVcat
