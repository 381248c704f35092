#include "VoucherCsv.h"

#include <limits>

namespace vcat::ledger {

namespace {

constexpr int kColumns = 8;

// The columns' sizes in GL_accvouch, in characters (PostgreSQL's varchar counts characters).
constexpr qsizetype kSignSize = 10;
constexpr qsizetype kCodeSize = 40;
constexpr qsizetype kDigestSize = 120;

bool WholeNumber(const QString &text, qint64 low, qint64 high, qint64 &value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok && value >= low && value <= high;
}

qsizetype Characters(const QString &text)
{
    qsizetype n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

} // namespace

VoucherCsv::VoucherCsv(QIODevice &device) : m_reader(device)
{
    QStringList header;
    if (!m_reader.Next(header) && m_reader.LastFault() != CsvReader::Fault::None)
        m_error = FaultText();
}

QString VoucherCsv::FaultText() const
{
    QString why;
    switch (m_reader.LastFault()) {
    case CsvReader::Fault::None:
        return {};
    case CsvReader::Fault::OpenQuote:
        why = QStringLiteral("引号没有结束");
        break;
    case CsvReader::Fault::StrayQuote:
        why = QStringLiteral("第 %1 列中间有引号（带引号的格要整格括起，格内引号写两个）").arg(m_reader.FaultCell());
        break;
    case CsvReader::Fault::TextAfterQuote:
        why = QStringLiteral("第 %1 列的引号结束后还有文字").arg(m_reader.FaultCell());
        break;
    case CsvReader::Fault::TooLong:
        why = QStringLiteral("这一行超过 %1 字节，不是凭证分录").arg(m_reader.MaxRecordBytes());
        break;
    case CsvReader::Fault::BadText:
        why = QStringLiteral("不是有效的 UTF-8 文字");
        break;
    case CsvReader::Fault::NulCharacter:
        why = QStringLiteral("含有 NUL 字符");
        break;
    }
    return QStringLiteral("第 %1 行：%2").arg(m_reader.FaultLine()).arg(why);
}

std::optional<VoucherCsv::Row> VoucherCsv::Bad(qint64 line, const QString &why)
{
    m_error = QStringLiteral("第 %1 行：%2").arg(line).arg(why);
    return std::nullopt;
}

std::optional<VoucherCsv::Row> VoucherCsv::ReadRow()
{
    QStringList cells;
    while (m_reader.Next(cells)) {
        const qint64 at = m_reader.Line();
        if (cells.size() == 1 && cells.first().trimmed().isEmpty())
            continue;
        if (cells.size() < kColumns)
            return Bad(at, QStringLiteral("只有 %1 列，要 %2 列（期间、类别字、凭证号、日期、科目、摘要、借方、贷方）")
                               .arg(cells.size())
                               .arg(kColumns));
        Row row;
        row.line = at;
        qint64 period = 0;
        qint64 number = 0;
        if (!WholeNumber(cells[0], 1, 12, period))
            return Bad(at, QStringLiteral("期间 \"%1\" 不是 1 到 12 的数").arg(cells[0]));
        row.key.sign = cells[1].trimmed();
        if (row.key.sign.isEmpty())
            return Bad(at, QStringLiteral("没有类别字"));
        if (Characters(row.key.sign) > kSignSize)
            return Bad(at, QStringLiteral("类别字超过 %1 个字").arg(kSignSize));
        if (!WholeNumber(cells[2], 1, std::numeric_limits<qint32>::max(), number))
            return Bad(at, QStringLiteral("凭证号 \"%1\" 不是正整数").arg(cells[2]));
        row.key.period = qint16(period);
        row.key.number = qint32(number);
        row.key.date = QDate::fromString(cells[3].trimmed(), Qt::ISODate);
        if (!row.key.date.isValid())
            return Bad(at, QStringLiteral("日期 \"%1\" 不是 yyyy-MM-dd").arg(cells[3]));
        row.entry.code = cells[4].trimmed();
        if (row.entry.code.isEmpty())
            return Bad(at, QStringLiteral("没有科目"));
        if (Characters(row.entry.code) > kCodeSize)
            return Bad(at, QStringLiteral("科目超过 %1 个字").arg(kCodeSize));
        row.entry.digest = cells[5];
        if (Characters(row.entry.digest) > kDigestSize)
            return Bad(at, QStringLiteral("摘要超过 %1 个字").arg(kDigestSize));
        QString why;
        const auto debit = Amount::Parse(cells[6], why);
        if (!debit)
            return Bad(at, QStringLiteral("借方金额 \"%1\" %2").arg(cells[6], why));
        const auto credit = Amount::Parse(cells[7], why);
        if (!credit)
            return Bad(at, QStringLiteral("贷方金额 \"%1\" %2").arg(cells[7], why));
        row.entry.debit = *debit;
        row.entry.credit = *credit;
        return row;
    }
    if (m_reader.LastFault() != CsvReader::Fault::None)
        m_error = FaultText();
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
    voucher.lines.append(m_pending->entry);
    m_voucherLine = m_pending->line;
    m_pending.reset();
    while (auto row = ReadRow()) {
        if (row->key.period != voucher.period || row->key.sign != voucher.sign || row->key.number != voucher.number) {
            m_pending = std::move(row);
            break;
        }
        if (voucher.lines.size() == kMaxVoucherLines) {
            Bad(row->line, QStringLiteral("一张凭证最多 %1 行").arg(kMaxVoucherLines));
            break;
        }
        voucher.lines.append(row->entry);
    }
    // A bad record after the voucher's lines: the voucher is not given, the error stands.
    if (!m_error.isEmpty())
        return std::nullopt;
    return voucher;
}

} // namespace vcat::ledger
