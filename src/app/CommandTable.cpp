/*
 * Holds the fixed table of command words, each with its synopsis, one-line summary and run
 * function, and looks a command up by name.
 */
#include "CommandTable.h"

#include "Commands.h"

#include <cstring>
#include <stdexcept>

namespace vcat::app {

namespace {

const Command kCommands[] = {
    {"init", "init --ledger URL [--demo empty|populated] [--verbose]", "新建一个演示账套", RunInit},
    {"list", "list --ledger URL [--operator NAME] [--verbose]", "按编辑器的样子逐行列出凭证类别", RunList},
    {"audit", "audit --ledger URL [--operator NAME] [--sign SIGN] [--period N] [--csv FILE] [--gaps] [--verbose]",
     "列出违反类别限制的凭证或凭证断号", RunAudit},
    {"history",
     "history --ledger URL [--operator NAME] [--sign SIGN] [--since YYYY-MM-DD] [--csv FILE] [--verify [--head N:HASH]] [--verbose]",
     "列出或检查凭证类别的变更记录", RunHistory},
    {"import", "import --from URL --ledger URL [--operator NAME] [--verbose]", "从另一个账套引入本账套没有的凭证类别",
     RunImport},
    {"print", "print --ledger URL [--operator NAME] --pdf FILE [--verbose]", "把凭证类别打印成 PDF 文件", RunPrint},
    {"export", "export --ledger URL [--operator NAME] (--xlsx FILE | --csv FILE) [--verbose]",
     "把凭证类别输出成 Excel 或 CSV 文件", RunExport},
    {"book", "book --ledger URL [--operator NAME] --csv FILE [--encoding utf-8|gb18030] [--verbose]", "把 CSV 文件里的凭证记入账套", RunBook},
};

} // namespace

// The span covers the whole array, in the order the general help lists it.
std::span<const Command> CommandTable() { return kCommands; }

const Command &CommandNamed(const char *name)
{
    // A linear search that returns the first entry whose name matches exactly.
    for (const Command &command : kCommands) {
        if (std::strcmp(command.name, name) == 0)
            return command;
    }
    // A name that is not in the table is treated as a program error: it throws std::logic_error
    // with the name as its message.
    throw std::logic_error(name);
}

} // namespace vcat::app
