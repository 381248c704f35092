#include "DemoVouchers.h"

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>

#include <array>
#include <map>

namespace vcat::ledger {

namespace {

struct Line {
    const char *code;
    bool debit;
};

// One kind of business transaction: a summary and its lines; the last line balances.
struct Pattern {
    const char *summary;
    std::array<Line, 2> lines;
};

// 收: cash or bank on the debit side.
const Pattern kReceipts[] = {
    {"销售商品收款", {{{"100201", true}, {"6001", false}}}},
    {"收回应收账款", {{{"100202", true}, {"1122", false}}}},
    {"零星收入", {{{"1001", true}, {"6051", false}}}},
};
// 付: cash or bank on the credit side.
const Pattern kPayments[] = {
    {"购买办公用品", {{{"660201", true}, {"1001", false}}}},
    {"报销差旅费", {{{"660202", true}, {"1001", false}}}},
    {"支付货款", {{{"2202", true}, {"100201", false}}}},
    {"发放工资", {{{"2211", true}, {"100202", false}}}},
};
// 转: neither cash nor bank.
const Pattern kTransfers[] = {
    {"结转销售成本", {{{"6401", true}, {"1405", false}}}},
    {"采购商品入库", {{{"1405", true}, {"2202", false}}}},
    {"计提折旧", {{{"5101", true}, {"1602", false}}}},
    {"计提工资", {{{"5001", true}, {"2211", false}}}},
};

struct Category {
    const char *sign;
    int seq;
    const char *name;
    int itype;
};
// itype 1 借方必有, 2 贷方必有, 3 凭证必无; each restricted to 1001 and 1002.
const Category kCategories[] = {
    {"收", 1, "收款凭证", 1},
    {"付", 2, "付款凭证", 2},
    {"转", 3, "转账凭证", 3},
};

// Writes voucher lines a hundred to a statement: one round trip per hundred lines, and the
// statement text repeats, so the database prepares it once.
class VoucherLineWriter {
public:
    explicit VoucherLineWriter(data::SqlDatabase &db) : m_db(db) {}

    void Add(const QVariantList &line)
    {
        m_params += line;
        if (++m_rows == kRowsPerStatement)
            Flush();
    }

    void Flush()
    {
        if (m_rows == 0)
            return;
        QStringList rows;
        for (int i = 0; i < m_rows; ++i)
            rows.append(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        m_db.Execute(QStringLiteral("INSERT INTO GL_accvouch (iperiod, ino_id, inid, dbill_date, csign, isignseq, "
                                    "cdigest, ccode, md, mc) VALUES ")
                         + rows.join(QStringLiteral(", ")),
                     m_params);
        m_params.clear();
        m_rows = 0;
    }

private:
    static constexpr int kRowsPerStatement = 100;
    data::SqlDatabase &m_db;
    QVariantList m_params;
    int m_rows = 0;
};

} // namespace

void WriteDemoCategories(data::SqlDatabase &db)
{
    for (const Category &c : kCategories) {
        const QString sign = QString::fromUtf8(c.sign);
        db.Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)"),
                   {sign, c.seq, QString::fromUtf8(c.name), c.itype});
        for (const char *code : {"1001", "1002"})
            db.Execute(QStringLiteral("INSERT INTO dsigns (cSign, cCode) VALUES (?, ?)"),
                       {sign, QString::fromLatin1(code)});
    }
}

void WriteDemoVouchers(data::SqlDatabase &db, int year, int count)
{
    // A fixed seed: every demo ledger holds the same vouchers.
    QRandomGenerator random(20030507);
    std::map<std::pair<int, int>, int> lastNumber; // (period, category) -> voucher number
    VoucherLineWriter lines(db);
    for (int v = 0; v < count; ++v) {
        const int period = 1 + v * 12 / count;
        const int kind = random.bounded(10) < 3 ? 0 : (random.bounded(10) < 6 ? 1 : 2);
        const Category &category = kCategories[kind];
        const Pattern &pattern = kind == 0 ? kReceipts[random.bounded(3)]
                              : kind == 1 ? kPayments[random.bounded(4)]
                                          : kTransfers[random.bounded(4)];
        const int number = ++lastNumber[{period, kind}];
        const QDate first(year, period, 1);
        const QDate date = first.addDays(random.bounded(first.daysInMonth()));
        const double amount = double(100 * 100 + random.bounded(50000 * 100)) / 100.0;
        int lineNo = 0;
        for (const Line &line : pattern.lines) {
            lines.Add({period, number, ++lineNo, date, QString::fromUtf8(category.sign), category.seq,
                       QString::fromUtf8(pattern.summary), QString::fromLatin1(line.code),
                       line.debit ? amount : 0.0, line.debit ? 0.0 : amount});
        }
    }
    lines.Flush();
}

} // namespace vcat::ledger
