#pragma once

#include <span>

namespace vcat::app {

struct Command {
    const char *name;     // the word after "vcatset"
    const char *synopsis; // its usage after "vcatset", every option in it
    const char *summary;  // what it does, in one line of the general --help
    int (*run)(int argc, char *argv[]);
};

// Every command word; without one the program opens the setup (RunOpen).
std::span<const Command> CommandTable();
// The usage of the command named (its own --help shows the same line as the general one).
const Command &CommandNamed(const char *name);

} // namespace vcat::app
