#include "CommandTable.h"

#include "Commands.h"

namespace vcat::app {

namespace {

const Command kCommands[] = {
    {"init", "init --ledger URL [--demo empty|populated]    新建一个演示账套", RunInit},
    {"list", "list --ledger URL [--operator NAME]           按编辑器的样子逐行列出凭证类别", RunList},
};

} // namespace

std::span<const Command> CommandTable() { return kCommands; }

} // namespace vcat::app
