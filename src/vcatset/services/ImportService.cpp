/*
 * Runs the category import from one ledger into another under function code AS026. It checks the
 * user's right, takes the run lock, imports, and turns the outcome lines into result lines with
 * verdict texts. HeldLock gives the lock back on any exit once it is taken; a refusal before that
 * point returns without holding it.
 */
#include "ImportService.h"

#include "BorrowedState.h"
#include "CategoryImport.h"

namespace vcat {

namespace {

const QString kFunctionCode = QStringLiteral("AS026");

QString FunctionName(LedgerService &ledger)
{
    QString code = kFunctionCode;
    const QString name = ledger.FunctionName(code);
    // The function's display name comes from the ledger; an empty answer falls back to the fixed
    // name.
    return name.isEmpty() ? QStringLiteral("凭证类别") : name;
}

// Gives the run lock back however the import ends.
class HeldLock {
public:
    explicit HeldLock(LoginService &login) : m_login(login) {}
    ~HeldLock()
    {
        QString code = kFunctionCode;
        try {
            // Errors from the release are swallowed, since a destructor must not throw while the
            // stack unwinds.
            m_login.TaskAccess(code, 0, 0);
        } catch (...) {
        }
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

private:
    LoginService &m_login;
};

ImportResult Refused(const QString &text)
{
    return {ImportResult::Status::Refused, text, {}};
}

} // namespace

ImportResult ImportService::ImportCategories(const LedgerServicePtr &source, const LedgerServicePtr &target,
                                             const LoginServicePtr &login)
{
    // The type texts come through gLedger's language factor: the target's.
    BorrowedState state(target);
    QString code = kFunctionCode;
    if (login->TaskAccess(code, 1, 0) == HostFalse)
        return Refused(QStringLiteral("您没有执行[%1]功能的权限！").arg(FunctionName(*target)));
    if (login->TaskAccess(code, -1, 0) == HostFalse) {
        const QString last = login->LastMessage();
        // The login's last message, when it has one, is shown in place of the generic text.
        return Refused(last.isEmpty() ? QStringLiteral("[%1]功能暂时不能执行！").arg(FunctionName(*target)) : last);
    }
    HeldLock lock(*login);
    const CategoryImport::Outcome outcome = CategoryImport::ImportCategories(*source, *target);
    ImportResult result;
    result.status = outcome.whole ? ImportResult::Status::Whole : ImportResult::Status::Partial;
    for (const CategoryImport::Line &line : outcome.lines)
        result.lines.append({CategoryImport::VerdictText(line.verdict), line.sign, line.name, line.detail});
    return result;
}

} // namespace vcat
