#include "VoucherCsv.h"

#include <cmath>
#include <limits>

namespace vcat::ledger {

namespace {

constexpr int kColumns = 8;

bool WholeNumber(const QString &text, qint64 low, qint64 high, qint64 &value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok && value >= low && value <= high;
}

// An amount: empty is none; else a finite decimal number.
bool AmountOf(const QString &text, double &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

VoucherCsv::VoucherCsv(QIODevice &device) : m_reader(device)
{
    QStringList header;
    m_reader.Next(header);
}

std::optional<VoucherCsv::Row> VoucherCsv::ReadRow()
{
    QStringList cells;
    while (m_reader.Next(cells)) {
        auto bad = [this](const QString &why) {
            m_error = QStringLiteral("第 %1 行：%2").arg(m_reader.Line()).arg(why);
            return std::nullopt;
        };
        if (cells.size() == 1 && cells.first().trimmed().isEmpty())
            continue;
        if (m_reader.OpenQuote())
            return bad(QStringLiteral("引号没有结束"));
        if (cells.size() < kColumns)
            return bad(QStringLiteral("只有 %1 列，要 %2 列（期间、类别字、凭证号、日期、科目、摘要、借方、贷方）")
                           .arg(cells.size())
                           .arg(kColumns));
        Row row;
        qint64 period = 0;
        qint64 number = 0;
        if (!WholeNumber(cells[0], 1, 12, period))
            return bad(QStringLiteral("期间 \"%1\" 不是 1 到 12 的数").arg(cells[0]));
        row.key.sign = cells[1].trimmed();
        if (row.key.sign.isEmpty())
            return bad(QStringLiteral("没有类别字"));
        if (!WholeNumber(cells[2], 1, std::numeric_limits<qint32>::max(), number))
            return bad(QStringLiteral("凭证号 \"%1\" 不是正整数").arg(cells[2]));
        row.key.period = qint16(period);
        row.key.number = qint32(number);
        row.key.date = QDate::fromString(cells[3].trimmed(), Qt::ISODate);
        if (!row.key.date.isValid())
            return bad(QStringLiteral("日期 \"%1\" 不是 yyyy-MM-dd").arg(cells[3]));
        row.line.code = cells[4].trimmed();
        if (row.line.code.isEmpty())
            return bad(QStringLiteral("没有科目"));
        row.line.digest = cells[5];
        if (!AmountOf(cells[6], row.line.debit))
            return bad(QStringLiteral("借方金额 \"%1\" 不是数字").arg(cells[6]));
        if (!AmountOf(cells[7], row.line.credit))
            return bad(QStringLiteral("贷方金额 \"%1\" 不是数字").arg(cells[7]));
        return row;
    }
    return std::nullopt;
}

std::optional<Voucher> VoucherCsv::Next()
{
    if (!m_error.isEmpty())
        return std::nullopt;
    if (!m_pending)
        m_pending = ReadRow();
    if (!m_pending)
        return std::nullopt;
    Voucher voucher = m_pending->key;
    voucher.lines.append(m_pending->line);
    m_pending.reset();
    while (auto row = ReadRow()) {
        if (row->key.period != voucher.period || row->key.sign != voucher.sign || row->key.number != voucher.number) {
            m_pending = std::move(row);
            break;
        }
        voucher.lines.append(row->line);
    }
    // A bad record after the voucher's lines: the voucher is not given, the error stands.
    if (!m_error.isEmpty())
        return std::nullopt;
    return voucher;
}

} // namespace vcat::ledger
