#include "CommandTable.h"
#include "Commands.h"
#include "ConsoleLines.h"
#include "DisplayText.h"
#include "ExitCodes.h"

#include <QStringList>

#include <cstring>
#include <vector>

// vcatset COMMAND ...  one of the command table
// vcatset [options]    open the voucher category setup
int main(int argc, char *argv[])
{
    if (argc > 1) {
        for (const vcat::app::Command &command : vcat::app::CommandTable()) {
            if (std::strcmp(argv[1], command.name) != 0)
                continue;
            // The command sees its own arguments after the program name.
            std::vector<char *> args{argv[0]};
            args.insert(args.end(), argv + 2, argv + argc);
            args.push_back(nullptr);
            return command.run(argc - 1, args.data());
        }
        // A first word that is no option can only have meant a command: say so, rather than
        // calling it a stray argument of the window.
        if (argv[1][0] != '-') {
            QStringList names;
            for (const vcat::app::Command &command : vcat::app::CommandTable())
                names << QString::fromUtf8(command.name);
            vcat::app::ArgumentLine(QStringLiteral("未知命令 %1；命令有 %2，不带命令则打开凭证类别设置窗口")
                                      .arg(vcat::ledger::QuoteName(QString::fromLocal8Bit(argv[1])), names.join(QStringLiteral("、"))));
            return vcat::app::ExitCode::BadArguments;
        }
    }
    return vcat::app::RunOpen(argc, argv);
}
