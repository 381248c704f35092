// Another operator booking vouchers on a shared ledger, for the several-operator tests.
//   voucher_writer URL loop
// Books vouchers in turn under 记, 收 and 付, printing "booked N" after each commit, until a
// line (or the end) arrives on stdin. A short pause after each booking, as between two
// operators' entries, leaves SQLite's single write lock free now and then for the other side.
//   voucher_writer URL hold SIGN
// Books one voucher under SIGN but stops once its category's order is read: prints "ready",
// goes on when a line arrives on stdin, then prints "booked 1".
//   voucher_writer URL checked SIGN
// The same, but stops once the voucher's number was found free, just before its lines are
// written.
// A failure prints "error NUMBER DESCRIPTION", a refused voucher "refused REASON"; both exit
// with 1.
#include "DataError.h"
#include "SqlDatabase.h"
#include "VoucherBook.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <poll.h>
#include <unistd.h>

using namespace vcat;

namespace {

ledger::Voucher MakeVoucher(const QString &sign, qint32 number)
{
    ledger::Voucher v;
    v.period = 1;
    v.number = number;
    v.date = QDate(2026, 1, 15);
    v.sign = sign;
    const auto ten = ledger::Amount::FromCents(1000);
    v.lines = {{QStringLiteral("1001"), QStringLiteral("收款"), ten, {}},
               {QStringLiteral("1002"), QStringLiteral("收款"), {}, ten}};
    return v;
}

bool StopAsked()
{
    pollfd in{STDIN_FILENO, POLLIN, 0};
    return ::poll(&in, 1, 0) > 0;
}

bool Refused(QTextStream &out, const QString &refusal)
{
    if (refusal.isEmpty())
        return false;
    out << "refused " << refusal << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    const bool stops = args.size() > 2 && (args.at(2) == QLatin1String("hold") || args.at(2) == QLatin1String("checked"));
    if (args.size() < 3 || args.size() != (stops ? 4 : 3)) {
        out << "usage: voucher_writer URL loop | URL hold SIGN | URL checked SIGN" << Qt::endl;
        return 2;
    }
    try {
        auto db = data::SqlDatabase::Open(args.at(1));
        if (args.at(2) == QLatin1String("loop")) {
            const QStringList signs{QStringLiteral("记"), QStringLiteral("收"), QStringLiteral("付")};
            for (int i = 0; !StopAsked(); ++i) {
                if (Refused(out, ledger::BookVoucher(*db, MakeVoucher(signs.at(i % signs.size()), 100 + i))))
                    return 1;
                out << "booked " << i + 1 << Qt::endl;
                QThread::usleep(200);
            }
        } else if (stops) {
            const auto stop = [&out] {
                out << "ready" << Qt::endl;
                QTextStream in(stdin);
                in.readLine();
            };
            const bool hold = args.at(2) == QLatin1String("hold");
            const QString refusal = ledger::BookVoucher(*db, MakeVoucher(args.at(3), 99), hold ? stop : std::function<void()>(),
                                                        hold ? std::function<void()>() : stop);
            if (Refused(out, refusal))
                return 1;
            out << "booked 1" << Qt::endl;
        } else {
            out << "unknown work " << args.at(2) << Qt::endl;
            return 2;
        }
    } catch (const DataError &e) {
        out << "error " << e.Number() << ' ' << e.Description() << Qt::endl;
        return 1;
    }
    return 0;
}
