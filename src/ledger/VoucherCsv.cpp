#include "VoucherCsv.h"

#include "DisplayText.h"

#include <QRegularExpression>

#include <limits>

namespace vcat::ledger {

namespace {

constexpr int kColumns = 8;

// The columns' sizes in GL_accvouch, in characters (PostgreSQL's varchar counts characters).
constexpr qsizetype kSignSize = 10;
constexpr qsizetype kCodeSize = 40;
constexpr qsizetype kDigestSize = 120;

// Digits alone, as a spreadsheet writes a number cell: a sign, a blank or a leading zero would let
// two spellings of one voucher's number part it in two.
bool WholeNumber(const QString &text, qint64 low, qint64 high, qint64 &value)
{
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,17}$"));
    if (!digits.match(text).hasMatch())
        return false;
    value = text.toLongLong();
    return value >= low && value <= high;
}

qsizetype Characters(const QString &text)
{
    qsizetype n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

QString EncodingName(CsvReader::Encoding encoding)
{
    return encoding == CsvReader::Encoding::Gb18030 ? QStringLiteral("GB18030") : QStringLiteral("UTF-8");
}

// A cell that holds a control character, a line separator or a bidirectional mark: stored, it
// would break a listing's line or show the digest's text in another order than it was typed.
// A byte-order mark or a noncharacter inside a line is invisible too, and would make two
// spellings of one sign or account.
QString ControlProblem(const QString &what, const QString &cell)
{
    const qsizetype control = FirstControlCharacter(cell);
    for (qsizetype i = 0; i < cell.size(); ++i) {
        char32_t c = cell.at(i).unicode();
        if (cell.at(i).isHighSurrogate() && i + 1 < cell.size() && cell.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(cell.at(i), cell.at(i + 1));
        if (i == control || c == 0xFEFF || QChar::isNonCharacter(c))
            return QStringLiteral("%1含控制字符 U+%2").arg(what, QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        if (c > 0xFFFF)
            ++i;
    }
    return {};
}

// yyyy-MM-dd as written by hand, yyyy/M/d as a spreadsheet on a Chinese system saves a date cell.
// shaped: written in one of these forms (an invalid date then names a day that does not exist).
QDate ParseDate(const QString &text, bool &shaped)
{
    static const QRegularExpression shape(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$|^([0-9]{4})/([0-9]{1,2})/([0-9]{1,2})$"));
    const QRegularExpressionMatch m = shape.match(text);
    shaped = m.hasMatch();
    if (!shaped)
        return {};
    const int base = m.capturedLength(1) > 0 ? 1 : 4;
    return QDate(m.captured(base).toInt(), m.captured(base + 1).toInt(), m.captured(base + 2).toInt());
}

} // namespace

const QStringList &VoucherCsv::Header()
{
    static const QStringList header{QStringLiteral("期间"), QStringLiteral("类别字"), QStringLiteral("凭证号"),
                                    QStringLiteral("日期"),  QStringLiteral("科目"),   QStringLiteral("摘要"),
                                    QStringLiteral("借方"),  QStringLiteral("贷方")};
    return header;
}

VoucherCsv::VoucherCsv(QIODevice &device, const PeriodCalendar &calendar, CsvReader::Encoding encoding)
    : m_calendar(calendar), m_reader(device, 64 * 1024, encoding)
{
    // Without its header a file's first voucher line would be taken for it and lost.
    QStringList header;
    if (!m_reader.Next(header)) {
        m_error = m_reader.LastFault() != CsvReader::Fault::None ? FaultText() : QStringLiteral("文件是空的，没有标题行和凭证分录");
        return;
    }
    for (QString &cell : header)
        cell = cell.trimmed();
    if (header != Header())
        Bad(1, QStringLiteral("缺少标题行：第一行要是“%1”").arg(Header().join(QLatin1Char(','))));
}

QString VoucherCsv::TextFault() const
{
    const QString encoding = EncodingName(m_reader.TextEncoding());
    if (m_reader.EncodingGiven())
        return QStringLiteral("不是有效的 %1 文字").arg(encoding);
    if (m_reader.FaultLine() == m_reader.DecidingLine())
        return QStringLiteral("既不是有效的 UTF-8 文字，也不是有效的 GB18030 文字");
    return QStringLiteral("不是有效的 %1 文字（按第 %2 行认定本文件是 %1）").arg(encoding).arg(m_reader.DecidingLine());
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
        why = TextFault();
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
            return Bad(at, QStringLiteral("只有 %1 列，要 %2 列（%3）")
                               .arg(cells.size())
                               .arg(kColumns)
                               .arg(Header().join(QStringLiteral("、"))));
        // An extra column was typed for a reason; dropping it would book less than the file says.
        if (cells.size() > kColumns)
            return Bad(at, QStringLiteral("有 %1 列，只能有 %2 列（%3）").arg(cells.size()).arg(kColumns).arg(Header().join(QStringLiteral("、"))));
        Row row;
        row.line = at;
        qint64 period = 0;
        qint64 number = 0;
        const QStringList names = Header();
        for (int c = 0; c < kColumns; ++c) {
            const QString why = ControlProblem(names.at(c), cells[c]);
            if (!why.isEmpty())
                return Bad(at, why);
        }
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
        const QString dateText = cells[3].trimmed();
        bool shaped = false;
        row.key.date = ParseDate(dateText, shaped);
        if (!shaped)
            return Bad(at, QStringLiteral("日期 \"%1\" 不是 yyyy-MM-dd 或 yyyy/M/d").arg(cells[3]));
        if (!row.key.date.isValid())
            return Bad(at, QStringLiteral("日期 \"%1\" 不存在").arg(cells[3]));
        if (const QString why = m_calendar.DateProblem(row.key.period, row.key.date); !why.isEmpty())
            return Bad(at, why);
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
        // A voucher line moves money one way: both sides would hide a second line, neither is none.
        if (!debit->IsZero() && !credit->IsZero())
            return Bad(at, QStringLiteral("借方和贷方都有金额，一行只能记一方"));
        if (debit->IsZero() && credit->IsZero())
            return Bad(at, QStringLiteral("借方和贷方都没有金额"));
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
    if (!m_pending) {
        if (m_error.isEmpty() && !m_given)
            m_error = QStringLiteral("只有标题行，没有凭证分录");
        return std::nullopt;
    }
    Voucher voucher = m_pending->key;
    voucher.lines.append(m_pending->entry);
    m_voucherLine = m_pending->line;
    m_pending.reset();
    while (auto row = ReadRow()) {
        if (row->key.period != voucher.period || row->key.sign != voucher.sign || row->key.number != voucher.number) {
            m_pending = std::move(row);
            break;
        }
        // A voucher has one date: a line that differs is a mistake in the file, not a new voucher.
        if (row->key.date != voucher.date) {
            Bad(row->line, QStringLiteral("日期 %1 与本凭证第一行的 %2 不同：一张凭证只有一个日期")
                               .arg(row->key.date.toString(Qt::ISODate), voucher.date.toString(Qt::ISODate)));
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
    // Lines that cancel out to nothing on both sides book no money: a file's mistake.
    __int128 debits = 0;
    __int128 credits = 0;
    for (const VoucherLine &l : voucher.lines) {
        debits += l.debit.Cents();
        credits += l.credit.Cents();
    }
    if (debits == 0 && credits == 0) {
        Bad(m_voucherLine, QStringLiteral("第 %1 期 %2 字 %3 号凭证的借方、贷方合计都是 0")
                               .arg(voucher.period)
                               .arg(QuoteName(voucher.sign))
                               .arg(voucher.number));
        return std::nullopt;
    }
    m_given = true;
    return voucher;
}

} // namespace vcat::ledger
