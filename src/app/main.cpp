#include "Commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

// vcatset init ...   create a ledger
// vcatset list ...   print the categories of a ledger
// vcatset print ... / export ...   the category listing as a PDF, .xlsx or CSV file
// vcatset [options]  open the voucher category setup
int main(int argc, char *argv[])
{
    const char *command = argc > 1 ? argv[1] : "";
    if (std::strcmp(command, "init") == 0) {
        QCoreApplication app(argc, argv);
        return vcat::app::RunInit(app.arguments().mid(2));
    }
    if (std::strcmp(command, "list") == 0) {
        QCoreApplication app(argc, argv);
        return vcat::app::RunList(app.arguments().mid(2));
    }
    if (std::strcmp(command, "print") == 0)
        return vcat::app::RunPrint(argc, argv);
    if (std::strcmp(command, "export") == 0)
        return vcat::app::RunExport(argc, argv);
    return vcat::app::RunOpen(argc, argv);
}
