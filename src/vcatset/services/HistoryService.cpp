/*
 * Serves the category change history without a window. HistoryRows turns recorded entries into a
 * header plus one text row per entry, with the before and after states side by side. VerifyHistory
 * judges the stored chain against a head kept by the caller, and WriteHistoryCsv writes such rows
 * as UTF-8 CSV with a byte order mark. Type texts depend on gLedger, so HistoryRows borrows the
 * module state for the given ledger while it runs.
 */
#include "HistoryService.h"

#include "BorrowedState.h"
#include "ChainCheck.h"
#include "CsvText.h"
#include "HistoryTable.h"
#include "HistoryVerdict.h"
#include "LimitType.h"
#include "OutputFile.h"

namespace vcat {

namespace {

QString NumberText(const QVariant &v)
{
    // Null gives empty text; any other value gives its whole-number text, so position 3 gives "3".
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// A Null type stays empty: an untyped category and an unrestricted one read apart.
QString TypeText(const QVariant &type)
{
    return type.isNull() ? QString() : ConvertLimitType(QVariant(qint16(type.toInt())), HostTrue).toString();
}

QStringList StateFields(const std::optional<history::CategoryState> &s)
{
    // An absent state still fills five empty columns, so each row keeps the header's 15 columns: 5
    // entry fields, then 5 before and 5 after.
    if (!s)
        return {QString(), QString(), QString(), QString(), QString()};
    return {s->sign, s->name, TypeText(s->type), s->codes, NumberText(s->position)};
}

QStringList Header()
{
    return {QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("操作员"), QStringLiteral("操作"),
            QStringLiteral("类别字"), QStringLiteral("原类别字"), QStringLiteral("原名称"), QStringLiteral("原限制类型"),
            QStringLiteral("原限制科目"), QStringLiteral("原位置"), QStringLiteral("新类别字"), QStringLiteral("新名称"),
            QStringLiteral("新限制类型"), QStringLiteral("新限制科目"), QStringLiteral("新位置")};
}

} // namespace

QList<QStringList> HistoryService::HistoryRows(const LedgerServicePtr &ledger, const HistoryQuery &query)
{
    // The type texts come through gLedger's language factor.
    BorrowedState state(ledger);
    QList<QStringList> rows{Header()};
    for (const history::HistoryEntry &e : history::ReadEntries(*ledger->LedgerDatabase(), {query.sign, query.since})) {
        // The start entry records no change: --verify counts from it.
        if (e.action == history::Action::Start)
            continue;
        rows.append(QStringList{QString::number(e.seq), e.time, e.operatorName, e.action, e.sign} + StateFields(e.before)
                    + StateFields(e.after));
    }
    return rows;
}

HistoryCheck HistoryService::VerifyHistory(const LedgerServicePtr &ledger, const HistoryHead &kept)
{
    Database &db = *ledger->LedgerDatabase();
    const history::HistoryPlace place = history::FindHistoryPlace(db);
    const history::StoredStart start = history::ReadStart(db, place);
    // Entries are read only when the start record names a table; otherwise the judgement gets an
    // empty list.
    const QList<history::HistoryEntry> entries = start.table ? history::ReadEntries(db, place) : QList<history::HistoryEntry>{};
    std::optional<history::ChainHead> keptHead;
    // A negative kept entry means the caller holds no head, so none is passed to the judgement.
    if (kept.entry >= 0)
        keptHead = history::ChainHead{kept.entry, kept.hash};
    const history::HistoryVerdict verdict = history::JudgeHistory(start, entries, keptHead);
    return {verdict.whole, verdict.seq, verdict.text, {verdict.head.seq, verdict.head.hash}};
}

bool HistoryService::WriteHistoryCsv(const LedgerServicePtr &ledger, const QList<QStringList> &rows,
                                     const QString &path, QString &error)
{
    QString text;
    for (const QStringList &row : rows)
        text += CsvLine(row) + QStringLiteral("\r\n");
    // The three leading bytes are the UTF-8 byte order mark, and each line ends with CR LF.
    return WriteOutputFile(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), ledger->DatabaseFiles(), error);
}

} // namespace vcat
