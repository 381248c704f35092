/*
 * Reads and writes the change-history table of category edits through one shared column list, so
 * the select of ReadHead and ReadEntries and the insert of InsertEntry all use the order of
 * kColumns. Each entry keeps its category state before and after in two groups of five columns,
 * suffixed old and new, and an absent side is stored as five Nulls. ReadHead fetches only the
 * highest-numbered row and hashes it again. ReadEntries builds an optionally filtered select and
 * returns the empty list when the table is reported as not found.
 */
#include "HistoryTable.h"

#include "DataError.h"
#include "RecordFields.h"

namespace vcat::history {

namespace {

// This order is the order of the insert's seventeen placeholders and of AppendState's five values
// per side (sign, text, type, codes, position); moving a column here means moving its parameter
// too.
const QString kColumns = QStringLiteral(
    "i_seq, ctime, coperator, caction, csign, csignold, ctextold, itypeold, ccodesold, iseqold, "
    "csignnew, ctextnew, itypenew, ccodesnew, iseqnew, cprevhash, chash");

// A side that is absent has a Null sign: dsign never holds a category without one.
std::optional<CategoryState> ReadState(const Recordset &rs, const QString &suffix)
{
    // Only the sign decides absence: a row with a sign but a Null name still reads as a state,
    // with empty text, while Null numbers stay Null through NumberOf.
    if (rs.Fields(QStringLiteral("csign") + suffix).Value.isNull())
        return std::nullopt;
    return CategoryState{TextOf(rs, QStringLiteral("csign") + suffix),
                         TextOf(rs, QStringLiteral("ctext") + suffix), NumberOf(rs, QStringLiteral("itype") + suffix),
                         TextOf(rs, QStringLiteral("ccodes") + suffix), NumberOf(rs, QStringLiteral("iseq") + suffix)};
}

HistoryEntry EntryAt(const Recordset &rs)
{
    HistoryEntry e;
    // i_seq is NOT NULL in the DDL, so it is read directly rather than through TextOf.
    e.seq = rs.Fields(QStringLiteral("i_seq")).Value.toLongLong();
    e.time = TextOf(rs, QStringLiteral("ctime"));
    e.operatorName = TextOf(rs, QStringLiteral("coperator"));
    e.action = TextOf(rs, QStringLiteral("caction"));
    e.sign = TextOf(rs, QStringLiteral("csign"));
    e.before = ReadState(rs, QStringLiteral("old"));
    e.after = ReadState(rs, QStringLiteral("new"));
    e.prevHash = TextOf(rs, QStringLiteral("cprevhash"));
    e.hash = TextOf(rs, QStringLiteral("chash"));
    return e;
}

// Always appends exactly five values so the later placeholders stay aligned; an absent side
// becomes five Nulls, which ReadState reads back as absent through the Null sign.
void AppendState(QVariantList &params, const std::optional<CategoryState> &state)
{
    if (!state) {
        params << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
        return;
    }
    params << state->sign << state->name << state->type << state->codes << state->position;
}

} // namespace

QString HistoryTableDdl(const QString &table)
{
    return QStringLiteral("CREATE TABLE ") + table
           + QStringLiteral(" (i_seq integer NOT NULL PRIMARY KEY, ctime varchar(32) NOT NULL, "
                            "coperator varchar(60) NOT NULL, caction varchar(10) NOT NULL, csign varchar(10) NOT NULL, "
                            "csignold varchar(10), ctextold varchar(30), itypeold smallint, ccodesold text, iseqold integer, "
                            "csignnew varchar(10), ctextnew varchar(30), itypenew smallint, ccodesnew text, iseqnew integer, "
                            "cprevhash varchar(64) NOT NULL, chash varchar(64) NOT NULL UNIQUE)");
}

ChainHead ReadHead(Database &db, const HistoryPlace &place)
{
    auto rs = db.OpenRecordset(QStringLiteral("select ") + kColumns + QStringLiteral(" from ") + place.Table()
                                   + QStringLiteral(" order by i_seq desc limit 1"),
                               dbOpenSnapshot);
    ChainHead head;
    if (!rs->Eof()) {
        const HistoryEntry last = EntryAt(*rs);
        head.seq = last.seq;
        head.hash = last.hash;
        // A fresh hash of the read row is compared with its stored hash, so whole is false when
        // the last row no longer matches its hash; an empty table keeps seq -1, an empty hash and
        // whole true.
        head.whole = EntryHash(last) == last.hash;
    }
    rs->Close();
    return head;
}

void InsertEntry(Database &db, const HistoryPlace &place, const HistoryEntry &entry)
{
    QVariantList params{entry.seq, entry.time, entry.operatorName, entry.action, entry.sign};
    AppendState(params, entry.before);
    AppendState(params, entry.after);
    params << entry.prevHash << entry.hash;
    db.Execute(QStringLiteral("insert into ") + place.Table() + QStringLiteral(" (") + kColumns
                   + QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               params);
}

QList<HistoryEntry> ReadEntries(Database &db, const HistoryFilter &filter)
{
    return ReadEntries(db, FindHistoryPlace(db), filter);
}

QList<HistoryEntry> ReadEntries(Database &db, const HistoryPlace &place, const HistoryFilter &filter)
{
    QString select = QStringLiteral("select ") + kColumns + QStringLiteral(" from ") + place.Table();
    QStringList where;
    QVariantList params;
    // The sign is matched against the entry's own sign and both sides' signs, so an entry whose
    // category carried A before and B after is found by either filter.
    if (!filter.sign.isEmpty()) {
        where << QStringLiteral("(csign=? or csignold=? or csignnew=?)");
        params << filter.sign << filter.sign << filter.sign;
    }
    if (filter.since.isValid()) {
        // The time is text that starts with the date: it sorts as the date does.
        where << QStringLiteral("ctime>=?");
        // ISODate gives the bare date; a stored time on that same day begins with the same
        // characters and is longer, so it compares greater and the day itself is included.
        params << filter.since.toString(Qt::ISODate);
    }
    if (!where.isEmpty())
        select += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    select += QStringLiteral(" order by i_seq");
    std::unique_ptr<Recordset> rs;
    try {
        // A NotFound on opening is taken to mean the table is absent and gives the empty list;
        // every other data error is rethrown.
        rs = db.OpenRecordset(select, dbOpenSnapshot, params);
    } catch (const DataError &e) {
        if (e.Number() == DataErrorNumber::NotFound)
            return {};
        throw;
    }
    QList<HistoryEntry> entries;
    for (; !rs->Eof(); rs->MoveNext())
        entries.append(EntryAt(*rs));
    rs->Close();
    return entries;
}

} // namespace vcat::history
