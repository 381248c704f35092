/*
 * Gives each windowless command one shared frame: the constructor takes the usage line from the
 * command table, the Add calls register options, Parse turns on --verbose and reads the ledger
 * URL, and Run makes the Qt application object and runs the command's work. The calls must come in
 * that order, since Parse reads only the options already added and OpenSession uses the URL that
 * Parse stored. Run turns whatever the work throws into one failure line and exit code 1, or into
 * 3 for a refused privilege when the command asked for that.
 */
#include "HeadlessCommand.h"

#include "CommandTable.h"
#include "ConsoleLines.h"
#include "DataError.h"
#include "ExitCodes.h"
#include "Failure.h"
#include "HostModules.h"
#include "LedgerOpen.h"

#include <QCoreApplication>

#include <exception>
#include <memory>

namespace vcat::app {

HeadlessCommand::HeadlessCommand(int &argc, char **argv, const char *name, const QString &description)
    : m_argc(argc), m_argv(argv), m_line(QString::fromUtf8(CommandNamed(name).synopsis), description)
{
    SetUsageCommand(QString::fromUtf8(name));
}

QString HeadlessCommand::LedgerAddressText()
{
    return QStringLiteral("SQLite 文件或 postgresql://user@host:port/db 或 service=NAME");
}

void HeadlessCommand::AddLedgerOption()
{
    AddLedgerOption(QStringLiteral("账套：") + LedgerAddressText());
}

void HeadlessCommand::AddLedgerOption(const QString &description)
{
    m_line.AddOption(QStringLiteral("ledger"), QStringLiteral("URL"), description);
}

void HeadlessCommand::AddOperatorOption(const QString &description)
{
    m_line.AddOption(QStringLiteral("operator"), QStringLiteral("NAME"), description);
}

void HeadlessCommand::AddVerboseOption()
{
    m_line.AddOption(QStringLiteral("verbose"), QString(), QStringLiteral("失败时再给一行开发者详情（操作、语句、数据库原文）"));
    m_verboseOption = true;
}

std::optional<int> HeadlessCommand::Parse()
{
    // A value from the line's own parse is the help (0) or its argument error, and it is passed
    // back untouched.
    if (const auto code = m_line.Parse(ArgumentsOf(m_argc, m_argv)))
        return code;
    // --verbose is read only when AddVerboseOption registered it.
    if (m_verboseOption)
        SetVerbose(m_line.IsSet(QStringLiteral("verbose")));
    const std::optional<QString> url = m_line.LedgerUrl();
    // Without a ledger URL the command ends with 2 before any application object or session
    // exists.
    if (!url)
        return ExitCode::BadArguments;
    m_url = *url;
    return std::nullopt;
}

ledger::LedgerSession HeadlessCommand::OpenSession() const
{
    return OpenLedgerSession(m_url, m_line.OperatorName(), QDate::currentDate());
}

int HeadlessCommand::Run(Application application, const std::function<int()> &work)
{
    std::unique_ptr<QCoreApplication> app;
    // The Gui application object comes from a module loaded at run time, and a module that fails
    // to load ends the command with 1 before any work runs.
    if (application == Application::Gui) {
        // Nothing is shown: the report is drawn offscreen, with or without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QString error;
        app = MakeGuiApplication(m_argc, m_argv, error);
        if (!app) {
            FailureLine(DataErrorNumber::Other, error);
            return ExitCode::Failed;
        }
    } else {
        app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    // DataError and Failure are caught first so that their own error numbers reach the failure
    // line; any other std::exception is reported as Other.
    try {
        return work();
    } catch (const DataError &e) {
        FailureLine(e);
        // Only a command that called RefuseForWantOfPrivilege turns NoPermission into 3; every
        // other DataError falls through to 1.
        if (m_privilegeRefuses && e.Number() == DataErrorNumber::NoPermission)
            return ExitCode::Refused;
    } catch (const Failure &f) {
        FailureLine(f.number, f.description);
    } catch (const std::exception &e) {
        FailureLine(DataErrorNumber::Other, QString::fromUtf8(e.what()));
    }
    return ExitCode::Failed;
}

} // namespace vcat::app
