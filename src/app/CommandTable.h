#pragma once

#include <span>

namespace vcat::app {

struct Command {
    const char *name;    // the word after "vcatset"
    const char *synopsis; // its usage, for the general --help
    int (*run)(int argc, char *argv[]);
};

// Every command word; without one the program opens the setup (RunOpen).
std::span<const Command> CommandTable();

} // namespace vcat::app
