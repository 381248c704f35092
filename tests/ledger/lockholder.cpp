// Holds a function lock in a process of its own for the lock tests.
// ledger_lockholder URL OPERATOR FUNCTION: prints "locked" or "refused <message>", then
// obeys stdin: "release" gives the lock back and prints "released"; end of input exits.
// ledger_lockholder --share FILE FUNCTION: as an account that may only read would, opens the
// ledger file read-only and puts a shared lock on the function's byte; prints "shared", then
// keeps it until the end of input.
#include "DataError.h"
#include "FileFunctionLock.h"
#include "LedgerSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

namespace {

int ShareTheByte(const QString &file, const QString &function, QTextStream &out)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = vcat::ledger::FileFunctionLock::LockByte(function);
    lock.l_len = 1;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        out << "not shared" << Qt::endl;
        return 1;
    }
    out << "shared" << Qt::endl;
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() == 4 && args.at(1) == QLatin1String("--share"))
        return ShareTheByte(args.at(2), args.at(3), out);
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
