// Holds a function lock in a process of its own for the lock tests.
// ledger_lockholder URL OPERATOR FUNCTION: prints "locked" or "refused <message>", then
// obeys stdin: "release" gives the lock back and prints "released"; end of input exits.
#include "DataError.h"
#include "LedgerSession.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() != 4) {
        out << "usage: ledger_lockholder URL OPERATOR FUNCTION" << Qt::endl;
        return 2;
    }
    try {
        auto session = vcat::ledger::OpenSession(args.at(1), args.at(2));
        QString function = args.at(3);
        if (session.login->TaskAccess(function, -1, 0) != vcat::HostTrue) {
            out << "refused " << session.login->LastMessage() << Qt::endl;
            return 1;
        }
        out << "locked" << Qt::endl;
        QTextStream in(stdin);
        QString line;
        while (in.readLineInto(&line)) {
            if (line == QLatin1String("release")) {
                session.login->TaskAccess(function, 0, 0);
                out << "released" << Qt::endl;
            }
        }
    } catch (const vcat::DataError &e) {
        out << "error " << e.Number() << ' ' << e.Description() << Qt::endl;
        return 1;
    }
    return 0;
}
