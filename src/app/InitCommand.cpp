#include "Commands.h"

#include <cstdio>

namespace vcat::app {

int RunInit(const QStringList &)
{
    std::fprintf(stderr, "vcatset: not built yet\n");
    return 2;
}

} // namespace vcat::app
