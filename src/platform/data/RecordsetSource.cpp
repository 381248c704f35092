#include "RecordsetSource.h"

#include "DataError.h"
#include "Identifier.h"

#include "AsciiText.h"

namespace vcat::data {

namespace {

// Reads a statement's words from its start: keywords in any letter case, white space between.
class StatementReader {
public:
    explicit StatementReader(QStringView text) : m_text(text) {}
    bool AtEnd() const { return m_at == m_text.size(); }
    bool Keyword(QStringView word)
    {
        if (m_text.mid(m_at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        m_at += word.size();
        return true;
    }
    bool Char(QChar c)
    {
        if (AtEnd() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }
    // At least one white space character.
    bool Space()
    {
        const qsizetype start = m_at;
        while (!AtEnd() && ascii::IsSpace(m_text[m_at]))
            ++m_at;
        return m_at > start;
    }
    bool NextIsSpace() const { return !AtEnd() && ascii::IsSpace(m_text[m_at]); }
    // Past anything that is not a letter, digit or underscore.
    void SkipToWord()
    {
        while (!AtEnd() && !ascii::IsWordChar(m_text[m_at]))
            ++m_at;
    }
    QStringView Word()
    {
        const qsizetype start = m_at;
        while (!AtEnd() && ascii::IsWordChar(m_text[m_at]))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

bool IsSelect(QStringView text)
{
    StatementReader r(text);
    if (r.Keyword(u"select") && r.NextIsSpace())
        return true;
    StatementReader w(text);
    return w.Keyword(u"with") && w.NextIsSpace();
}

// The table of "select * from T", optionally followed by where or order by; empty otherwise.
QString SingleTable(QStringView text)
{
    StatementReader r(text);
    if (!(r.Keyword(u"select") && r.Space() && r.Char(u'*') && r.Space() && r.Keyword(u"from") && r.Space()))
        return {};
    const QString table = r.Word().toString();
    if (!IsIdentifier(table))
        return {};
    if (r.AtEnd())
        return table;
    if (!r.Space())
        return {};
    if (r.Keyword(u"where") || (r.Keyword(u"order") && r.Space() && r.Keyword(u"by")))
        return r.NextIsSpace() ? table : QString();
    return {};
}

// A word union, intersect or except anywhere, as separate words.
bool HasSetOperation(QStringView text)
{
    StatementReader r(text);
    for (r.SkipToWord(); !r.AtEnd(); r.SkipToWord()) {
        const QStringView word = r.Word();
        for (QStringView op : {u"union", u"intersect", u"except"})
            if (word.compare(op, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

} // namespace

RecordsetSource RecordsetSource::Parse(const QString &source)
{
    RecordsetSource s;
    const QString text = source.trimmed();
    if (IsIdentifier(text)) {
        s.sql = QStringLiteral("SELECT * FROM ") + text;
        s.table = text;
        s.isTableName = true;
        return s;
    }
    if (!IsSelect(text))
        throw DataError(DataErrorNumber::NotFound, DataErrorText(DataErrorNumber::NotFound),
                        QStringLiteral("OpenRecordset"), text,
                        QStringLiteral("neither a table nor a select statement"));
    s.sql = text;
    // Rows can be edited only when they come straight from one table: "select * from T",
    // optionally with where and order by.
    if (!HasSetOperation(text))
        s.table = SingleTable(text);
    return s;
}

} // namespace vcat::data
