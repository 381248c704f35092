#include "VoucherBook.h"

#include "VoucherCheck.h"

#include <QSqlQuery>

namespace vcat::ledger {

namespace {

// The bookings of one PostgreSQL ledger take turns: "VCAT", "BOOK".
constexpr qint32 kBookingLockClass = 0x56434154;
constexpr qint32 kBookingLockKey = 0x424f4f4b;
// A turn may wait for other bookings' transactions of a thousand vouchers each: longer than the
// ten seconds a row held by an operator gets, but still bounded (a role that may connect can
// hold an advisory lock).
const QString kTurnTimeout = QStringLiteral("120s");

// Lines written by one statement: ten values each, under the 999 values an older SQLite binds.
constexpr qsizetype kLinesPerInsert = 90;

// Amounts go in as whole cents and are divided in the statement: exact in PostgreSQL's numeric;
// in SQLite the nearest REAL to the decimal, which gives back the same two decimals.
QString InsertStatement(qsizetype lines)
{
    QString sql = QStringLiteral("INSERT INTO GL_accvouch (iperiod, ino_id, inid, dbill_date, csign, isignseq, "
                                 "cdigest, ccode, md, mc) VALUES ");
    for (qsizetype i = 0; i < lines; ++i) {
        sql += i == 0 ? QStringLiteral("(") : QStringLiteral(", (");
        sql += QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ? / 100.0, ? / 100.0)");
    }
    return sql;
}

// Summed in 128 bits: 32767 lines of the largest amount do not overflow.
QString Unbalanced(const Voucher &voucher)
{
    __int128 debit = 0;
    __int128 credit = 0;
    for (const VoucherLine &l : voucher.lines) {
        debit += l.debit.Cents();
        credit += l.credit.Cents();
    }
    if (debit == credit)
        return {};
    return QStringLiteral("借贷不平：借方合计 %1，贷方合计 %2").arg(Amount::CentsText(debit), Amount::CentsText(credit));
}

} // namespace

VoucherBatch::VoucherBatch(data::SqlDatabase &db) : m_db(db), m_transaction(db)
{
    // A stricter level set for the server would answer the wait for a category row with a
    // serialisation failure instead of the row as committed.
    if (db.engine() != data::Engine::Postgres)
        return;
    db.Execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    // Finding a number free and writing its lines are one step against every other booking:
    // under READ COMMITTED two bookings would both find it free. The bookings take turns for
    // the whole transaction, as SQLite's write lock makes them. The turn is taken before any
    // category row and by nothing else, so no cycle of waits forms with a change of a category.
    const QVariant timeout = db.QueryValue(QStringLiteral("SELECT current_setting('lock_timeout')"));
    db.QueryValue(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"), {kTurnTimeout});
    db.QueryValue(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS integer), CAST(? AS integer))"),
                  {kBookingLockClass, kBookingLockKey});
    db.QueryValue(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"), {timeout});
}

const VoucherBatch::Category &VoucherBatch::CategoryOf(const QString &sign)
{
    const auto found = m_categories.constFind(sign);
    if (found != m_categories.constEnd())
        return *found;
    Category c;
    c.rule.sign = sign;
    const QString lock = m_db.engine() == data::Engine::Postgres ? QStringLiteral(" FOR SHARE") : QString();
    m_db.Run(QStringLiteral("BookVoucher"), QStringLiteral("SELECT isignseq, ctext, itype FROM dsign WHERE cSign=?") + lock,
             {sign}, [&c](QSqlQuery &q) {
                 if (!q.next())
                     return;
                 c.known = true;
                 c.order = q.value(0);
                 c.rule.name = q.value(1).toString();
                 c.rule.itype = q.value(2);
             });
    if (check::RestrictionType(c.rule.itype) != 0) {
        m_db.Run(QStringLiteral("BookVoucher"), QStringLiteral("SELECT cCode FROM dsigns WHERE cSign=?"), {sign},
                 [&c](QSqlQuery &q) {
                     while (q.next())
                         c.rule.codes << q.value(0).toString();
                 });
    }
    return *m_categories.insert(sign, c);
}

QString VoucherBatch::UnknownAccount(const Voucher &voucher)
{
    for (const VoucherLine &l : voucher.lines) {
        if (m_accounts.contains(l.code))
            continue;
        if (m_db.QueryValue(QStringLiteral("SELECT 1 FROM GL_chart WHERE ccode=?"), {l.code}).isNull())
            return l.code;
        m_accounts.insert(l.code);
    }
    return {};
}

bool VoucherBatch::NumberBooked(const Voucher &voucher)
{
    return !m_db
                .QueryValue(QStringLiteral("SELECT 1 FROM GL_accvouch WHERE iperiod=? AND csign=? AND ino_id=? LIMIT 1"),
                            {voucher.period, voucher.sign, voucher.number})
                .isNull();
}

void VoucherBatch::Insert(const Voucher &voucher, const QVariant &order)
{
    qint16 lineNo = 0;
    for (qsizetype from = 0; from < voucher.lines.size(); from += kLinesPerInsert) {
        const qsizetype count = std::min(kLinesPerInsert, voucher.lines.size() - from);
        QVariantList values;
        values.reserve(count * 10);
        for (qsizetype i = from; i < from + count; ++i) {
            const VoucherLine &line = voucher.lines[i];
            values << voucher.period << voucher.number << ++lineNo << voucher.date << voucher.sign << order
                   << line.digest << line.code << line.debit.Cents() << line.credit.Cents();
        }
        m_db.Execute(InsertStatement(count), values);
    }
}

QString VoucherBatch::Book(const Voucher &voucher, const std::function<void()> &afterOrderRead,
                          const std::function<void()> &numberFree)
{
    if (voucher.lines.isEmpty())
        return QStringLiteral("凭证没有分录");
    if (voucher.lines.size() > kMaxVoucherLines)
        return QStringLiteral("凭证有 %1 行，最多 %2 行").arg(voucher.lines.size()).arg(kMaxVoucherLines);
    if (const QString refusal = Unbalanced(voucher); !refusal.isEmpty())
        return refusal;
    const Category &category = CategoryOf(voucher.sign);
    if (afterOrderRead)
        afterOrderRead();
    if (!category.known)
        return QStringLiteral("凭证类别 %1 不存在").arg(voucher.sign);
    QList<VoucherCheckLine> lines;
    lines.reserve(voucher.lines.size());
    // The rule asks only whether a side has an amount; a count of cents answers that exactly.
    for (const VoucherLine &l : voucher.lines)
        lines.append({l.code, double(l.debit.Cents()), double(l.credit.Cents())});
    const VoucherVerdict verdict = check::CheckVoucher(category.rule, lines);
    if (!verdict.holds)
        return verdict.refusal;
    if (const QString account = UnknownAccount(voucher); !account.isEmpty())
        return QStringLiteral("科目 %1 不在科目表中").arg(account);
    if (NumberBooked(voucher))
        return QStringLiteral("第 %1 期 %2 字 %3 号凭证已经记账").arg(voucher.period).arg(voucher.sign).arg(voucher.number);
    if (numberFree)
        numberFree();
    Insert(voucher, category.order);
    return {};
}

void VoucherBatch::Commit()
{
    m_transaction.Commit();
}

QString BookVoucher(data::SqlDatabase &db, const Voucher &voucher, const std::function<void()> &afterOrderRead,
                    const std::function<void()> &numberFree)
{
    VoucherBatch batch(db);
    const QString refusal = batch.Book(voucher, afterOrderRead, numberFree);
    if (refusal.isEmpty())
        batch.Commit();
    return refusal;
}

} // namespace vcat::ledger
