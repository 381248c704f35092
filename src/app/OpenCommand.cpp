/*
 * Runs the default command that opens the category window: Qt's own options are split off, the
 * rest is parsed into OpenOptions, the display is checked, and then the window module is loaded
 * and run.
 */
#include "Commands.h"

#include "CommandLine.h"
#include "ConsoleLines.h"
#include "DataError.h"
#include "DisplayCheck.h"
#include "ExitCodes.h"
#include "HostModules.h"
#include "OpenOptions.h"
#include "QtOptions.h"

namespace vcat::app {

int RunOpen(int argc, char *argv[])
{
    const SplitArguments split = SplitQtOptions(ArgumentsOf(argc, argv));
    int exitCode = ExitCode::Done;
    const auto options = OpenOptions::Parse(split.own, exitCode);
    if (!options)
        return exitCode;
    SetVerbose(options->verbose);
    QString error;
    // With no usable display the command ends with 1 before any module is loaded.
    if (!CanShowWindows(split.platform, error)) {
        NoticeLine(error);
        return ExitCode::Failed;
    }
    // The windows and Qt Widgets come with their module, so a command never loads them.
    const int code = RunWindows(argc, argv, *options, error);
    // A negative code means the module was not loaded; otherwise the window session's exit code is
    // passed on unchanged.
    if (code < 0) {
        FailureLine(DataErrorNumber::Other, error);
        return ExitCode::Failed;
    }
    return code;
}

} // namespace vcat::app
