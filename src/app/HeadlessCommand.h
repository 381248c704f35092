#pragma once

#include "CommandLine.h"
#include "LedgerSession.h"

#include <QString>

#include <functional>
#include <optional>

namespace vcat::app {

// What each command without a window shares, so that its own file keeps only what is its own:
// the usage and the common options, the parse with --verbose and the --ledger URL, the
// application object, and one failure line for whatever ends the work.
class HeadlessCommand {
public:
    // Qt Core alone, or Qt Gui for a command that draws (the host module vcatset_gui).
    enum class Application { Core, Gui };

    // name: the command's word in the command table, which holds its usage line.
    HeadlessCommand(int &argc, char **argv, const char *name, const QString &description);

    CommandLine &Line() { return m_line; }
    // "--ledger URL", "--operator NAME" and "--verbose", each with the command's wording.
    // How a ledger may be named, the same words in every command's help.
    static QString LedgerAddressText();
    // --ledger as "账套：" and the address text, or with a description of the command's own.
    void AddLedgerOption();
    void AddLedgerOption(const QString &description);
    void AddOperatorOption(const QString &description);
    void AddVerboseOption();

    // nullopt: go on, with the ledger URL read. Otherwise the exit code to end with: the help
    // was printed (0), or one line said what is wrong (2).
    std::optional<int> Parse();
    const QString &Url() const { return m_url; }
    // The operator's session on the ledger, dated today.
    ledger::LedgerSession OpenSession() const;

    // A refusal of the server for want of a privilege ends the command as refused (3), as the
    // operator's missing right does, for a command that has that code.
    void RefuseForWantOfPrivilege() { m_privilegeRefuses = true; }

    // work's exit code, run with the application object. A DataError, a plugin that cannot be
    // loaded (Failure) or any other exception ends it with one failure line and exit code 1.
    int Run(Application application, const std::function<int()> &work);

private:
    int &m_argc;
    char **m_argv;
    CommandLine m_line;
    bool m_verboseOption = false;
    QString m_url;
    bool m_privilegeRefuses = false;
};

} // namespace vcat::app
