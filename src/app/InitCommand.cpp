#include "Commands.h"

#include "InitLedgerCommand.h"

#include <QTextStream>

#include <cstdio>

namespace vcat::app {

int RunInit(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return vcat::ledger::RunInitLedger(args, out, err);
}

} // namespace vcat::app
