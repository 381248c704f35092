#include "CommandTable.h"
#include "Commands.h"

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
    }
    return vcat::app::RunOpen(argc, argv);
}
