/*
 * Keeps the rows of one select in memory with a current position. The rows are read at once by
 * Load, or later by Defer and Pend, and AddNew/Edit changes are written through SqlDatabase::Run
 * with RETURNING, so the stored row replaces the cached one. m_columnsPending and m_deferred track
 * what is still unread: Columns learns the column names, Rows reads every row, and the accessors
 * call one of them first. Writes made inside a transaction are journalled with their depth; on
 * TransactionEnded a commit hands them to the enclosing level and a rollback undoes them, or drops
 * rows read inside the rolled-back level.
 */
#include "SqlRecordset.h"

#include "DataError.h"
#include "Identifier.h"
#include "SqlDatabase.h"
#include "SqlValues.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace vcat::data {

namespace {

// The generated key column: a set without it cannot Update or FindFirst, and bookmarks by position
// instead of by key.
const QString kKeyColumn = QStringLiteral("i_id");

// The user reads the number's description (or a more precise one); the English detail is
// for the log.
[[noreturn]] void Misuse(int number, const QString &detail, const QString &description = {})
{
    throw DataError(number, description.isEmpty() ? DataErrorText(number) : description, QStringLiteral("Recordset"),
                    {}, detail);
}

[[noreturn]] void NoCurrentRow()
{
    Misuse(DataErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
}

// Keys compare as 64-bit integers, so an int key and a long long key with the same value match; a
// value that does not convert, such as Null, matches nothing, not even another Null.
bool SameKey(const QVariant &a, const QVariant &b)
{
    bool okA = false;
    bool okB = false;
    const qlonglong x = a.toLongLong(&okA);
    const qlonglong y = b.toLongLong(&okB);
    return okA && okB && x == y;
}

} // namespace

// A snapshot keeps m_table empty, which makes Updatable false. Attach makes the database call
// TransactionEnded; the destructor or Close detaches again.
SqlRecordset::SqlRecordset(std::shared_ptr<SqlDatabase> db, const RecordsetSource &source,
                           bool dynaset, const QVariantList &params)
    : m_db(std::move(db)), m_source(source), m_params(params), m_table(dynaset ? source.table : QString())
{
    m_db->Attach(this);
}

SqlRecordset::~SqlRecordset()
{
    // Close has already detached and reset m_db, so a closed set skips this.
    if (m_db)
        m_db->Detach(this);
}

void SqlRecordset::Journal(const QVariant &key, const Row &before)
{
    // Outside a transaction nothing is journalled: the change is already final and no rollback can
    // reach it.
    const int depth = m_db->TransactionDepth();
    if (depth > 0)
        m_journal.append({depth, key, before});
}

void SqlRecordset::TransactionEnded(int depth, bool committed)
{
    // Rows read at depth 2 are reached by a rollback of depth 2 or depth 1; the set goes back to
    // deferred, so the next access reads the rows again.
    if (!committed && m_readAtDepth >= depth) {
        // Read inside what was rolled back: the rows may hold what no longer exists.
        m_rows.clear();
        m_journal.clear();
        m_pos = -1;
        m_deferred = true;
        m_readAtDepth = 0;
        return;
    }
    // Example: rows read at depth 2, depth 2 commits; they now count as read at depth 1, so a
    // later rollback of depth 1 still rereads them.
    if (committed && m_readAtDepth >= depth)
        m_readAtDepth = depth - 1;
    if (committed) {
        // Changes of the committed level move to its parent; those that reach depth 0 were
        // committed by the outermost level and can no longer be undone.
        for (auto &change : m_journal) {
            if (change.depth == depth)
                --change.depth;
        }
        m_journal.removeIf([](const Change &c) { return c.depth == 0; });
        return;
    }
    // Undo, newest first, what the rolled-back levels did to the rows of this set.
    while (!m_journal.isEmpty() && m_journal.last().depth >= depth) {
        const Change change = m_journal.takeLast();
        const int row = RowOfKey(change.key);
        // The row may no longer be among the rows held; then there is nothing to undo.
        if (row < 0)
            continue;
        // A non-empty before came from Store and is put back; an empty one came from Insert, so
        // the row is removed and m_pos moved to keep pointing at the same row, or cleared if it
        // was that row.
        if (!change.before.isEmpty()) {
            m_rows[row] = change.before;
            continue;
        }
        m_rows.erase(m_rows.begin() + row);
        if (m_pos == row)
            m_pos = -1;
        else if (m_pos > row)
            --m_pos;
    }
}

void SqlRecordset::LoadColumns(QSqlQuery &q)
{
    // The names come from the query's record, so this works before the first row and on a query
    // that returns none; m_named is cleared because positions may have changed.
    const QSqlRecord record = q.record();
    m_columns.clear();
    m_named.clear();
    for (int i = 0; i < record.count(); ++i)
        m_columns.append(record.fieldName(i));
    m_columnsPending = false;
    // m_columnsPending is already false here, so Column's own call to Columns returns at once.
    m_key = Column(kKeyColumn);
}

void SqlRecordset::Pend()
{
    // Both flags are set: Columns and Rows each do their own read when first needed.
    m_columnsPending = true;
    m_deferred = true;
}

void SqlRecordset::Columns() const
{
    if (!m_columnsPending || !m_db)
        return;
    // A select's columns are only known by running it, and Load sets the columns and the rows
    // together.
    if (!m_source.isTableName) {
        Rows(); // the rows bring their columns
        return;
    }
    auto *self = const_cast<SqlRecordset *>(this);
    // The same text with WHERE 1=0 yields the record of the columns without reading any row.
    m_db->Run(QStringLiteral("OpenRecordset"), m_source.sql + QStringLiteral(" WHERE 1=0"), {},
              [self](QSqlQuery &q) { self->LoadColumns(q); });
}

bool SqlRecordset::Updatable() const
{
    // A snapshot never updates; a dynaset also needs the i_id column, which may mean learning the
    // columns first.
    if (m_table.isEmpty())
        return false;
    Columns();
    return m_key >= 0;
}

void SqlRecordset::Defer(QSqlQuery &q)
{
    LoadColumns(q);
    m_deferred = true;
}

void SqlRecordset::Rows() const
{
    if (!m_deferred || !m_db)
        return;
    auto *self = const_cast<SqlRecordset *>(this);
    // On failure the set holds no rows but stays deferred, so the next access tries the read
    // again.
    try {
        // Reuse::Once: the full read runs once and is not kept as a prepared statement.
        m_db->Run(QStringLiteral("OpenRecordset"), m_source.sql, m_params, [self](QSqlQuery &q) { self->Load(q); },
                  SqlDatabase::Reuse::Once);
    } catch (...) {
        m_rows.clear();
        m_pos = -1;
        throw;
    }
    // A later rollback of this depth or an outer one marks these rows as possibly stale.
    m_deferred = false;
    m_readAtDepth = m_db->TransactionDepth();
}

void SqlRecordset::Load(QSqlQuery &q)
{
    LoadColumns(q);
    m_rows.clear();
    // Only a table is sorted by key, e.g. keys 7, 3, 5 become 3, 5, 7; a select keeps the order of
    // its own text.
    while (q.next())
        m_rows.push_back(ReadRow(q));
    // A table has no order of its own; the engines may return it in any order. Key order is
    // stable across engines and updates.
    if (m_source.isTableName && m_key >= 0)
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [k = m_key](const Row &a, const Row &b) { return a[k].toLongLong() < b[k].toLongLong(); });
    // An empty set starts with no current row, so Eof is true at once.
    m_pos = m_rows.empty() ? -1 : 0;
}

SqlRecordset::Row SqlRecordset::ReadRow(QSqlQuery &q) const
{
    Row row;
    row.reserve(m_columns.size());
    // Values are read by position, in the order of m_columns; FromSql turns every kind of null
    // into Null.
    for (int i = 0; i < m_columns.size(); ++i)
        row.append(FromSql(q.value(i)));
    return row;
}

SqlDatabase &SqlRecordset::Db() const
{
    // A set whose m_db was reset by Close throws with a description for the user.
    if (!m_db)
        Misuse(DataErrorNumber::Other, QStringLiteral("The recordset is closed."),
               QStringLiteral("记录集已关闭"));
    return *m_db;
}

int SqlRecordset::Column(const QString &name) const
{
    Columns();
    // Asked for once a row: the answer is kept until the columns change.
    const auto known = m_named.constFind(name);
    if (known != m_named.constEnd())
        return known.value();
    // An exact match comes first; otherwise the first case-insensitive one, e.g. "I_ID" finds
    // "i_id".
    int found = int(m_columns.indexOf(name));
    for (int i = 0; found < 0 && i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    }
    m_named.insert(name, found);
    return found;
}

int SqlRecordset::CheckedColumn(const QString &name) const
{
    // Db comes first, so a closed set reports that it is closed rather than that the field is
    // missing.
    Db();
    const int c = Column(name);
    if (c < 0)
        Misuse(DataErrorNumber::Other, QStringLiteral("Item not found in this collection: %1").arg(name.left(64)),
               QStringLiteral("找不到字段 %1").arg(name.left(64)));
    return c;
}

const SqlRecordset::Row &SqlRecordset::Current() const
{
    Rows();
    // m_pos is -1 both before any row and after MoveNext has passed the last row.
    if (m_pos < 0 || m_pos >= int(m_rows.size()))
        NoCurrentRow();
    return m_rows[m_pos];
}

bool SqlRecordset::Eof() const
{
    Rows();
    return m_pos < 0;
}

int SqlRecordset::RecordCount() const
{
    Rows();
    return int(m_rows.size());
}

void SqlRecordset::MoveFirst()
{
    Db();
    Rows();
    m_mode = Mode::Browse;
    if (m_rows.empty())
        NoCurrentRow();
    m_pos = 0;
}

void SqlRecordset::MoveNext()
{
    Db();
    Rows();
    m_mode = Mode::Browse;
    if (m_pos < 0)
        NoCurrentRow();
    // Passing the last row sets -1, so Eof turns true and a further MoveNext throws.
    m_pos = m_pos + 1 < int(m_rows.size()) ? m_pos + 1 : -1;
}

Field SqlRecordset::Fields(const QString &name) const
{
    const int c = CheckedColumn(name);
    // While adding, a column not collected reads Null; while editing, it reads the current row's
    // value.
    if (m_mode != Mode::Browse) {
        // The row being added or edited shows what was set on it.
        for (const auto &change : m_changes) {
            if (change.first == c)
                return {change.second};
        }
        if (m_mode == Mode::Adding)
            return {QVariant()};
    }
    return {Current().at(c)};
}

void SqlRecordset::Collect(const QString &name, const QVariant &value)
{
    const int c = CheckedColumn(name);
    if (m_mode == Mode::Browse)
        Misuse(DataErrorNumber::UpdateWithoutEdit, QStringLiteral("Collect without AddNew or Edit: %1").arg(name.left(64)));
    // Collecting a column twice keeps the last value in its first place; the order of m_changes is
    // the column order of the INSERT or UPDATE.
    for (auto &change : m_changes) {
        if (change.first == c) {
            change.second = value;
            return;
        }
    }
    m_changes.append({c, value});
}

void SqlRecordset::AddNew()
{
    Db();
    if (!Updatable())
        Misuse(DataErrorNumber::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    m_mode = Mode::Adding;
    m_changes.clear();
}

void SqlRecordset::Edit()
{
    Db();
    if (!Updatable())
        Misuse(DataErrorNumber::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    // Edit needs a current row and throws before the mode changes.
    Current();
    m_mode = Mode::Editing;
    m_changes.clear();
}

void SqlRecordset::Update()
{
    Db();
    if (m_mode == Mode::Browse)
        Misuse(DataErrorNumber::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
    // If Insert or Store throws, the mode and the changes stay, so the edit is still open.
    if (m_mode == Mode::Adding)
        Insert();
    else
        Store();
    m_mode = Mode::Browse;
    m_changes.clear();
}

QString SqlRecordset::ReturningList() const
{
    QStringList names;
    // Every column of the set, in its order, so a returned row has the same layout as m_rows.
    for (const QString &c : m_columns)
        names.append(QuotedIdentifier(c));
    return names.join(QLatin1Char(','));
}

void SqlRecordset::Insert()
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &change : m_changes) {
        names.append(QuotedIdentifier(m_columns.at(change.first)));
        marks.append(QStringLiteral("?"));
        values.append(change.second);
    }
    // With nothing collected the row takes its column defaults; Collect of name and x gives INSERT
    // INTO t (name) VALUES (?) with the name quoted and x bound.
    const QString what = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    Row row;
    // RETURNING reads the row this statement stored; the driver's last insert id is
    // session-wide on PostgreSQL.
    m_db->Run(QStringLiteral("Update"), what + QStringLiteral(" RETURNING ") + ReturningList(), values, [&](QSqlQuery &q) {
        if (q.next())
            row = ReadRow(q);
    });
    if (row.isEmpty())
        Misuse(DataErrorNumber::Other, QStringLiteral("The new row was not returned."));
    // The returned row has the set's layout, so m_key indexes its new key.
    m_lastModified = row.at(m_key);
    // Rows not read yet will come with this one when they are.
    if (m_deferred)
        return;
    // Appended behind the last row; the current row stays where it was.
    m_rows.push_back(row);
    // An empty before marks an insert, which a rollback removes.
    Journal(m_lastModified, {});
}

void SqlRecordset::Store()
{
    const QVariant key = Current().at(m_key);
    // With nothing collected no statement runs, but LastModified still names the row.
    if (m_changes.isEmpty()) {
        m_lastModified = key;
        return;
    }
    QStringList sets;
    QVariantList values;
    for (const auto &change : m_changes) {
        sets.append(QuotedIdentifier(m_columns.at(change.first)) + QStringLiteral("=?"));
        values.append(change.second);
    }
    // The key is bound last, matching the ? of the WHERE after those of SET.
    values.append(key);
    const QString what = QStringLiteral("UPDATE %1 SET %2 WHERE %3=? RETURNING %4")
                             .arg(m_table, sets.join(QLatin1Char(',')), QuotedIdentifier(m_columns.at(m_key)), ReturningList());
    Row row;
    m_db->Run(QStringLiteral("Update"), what, values, [&](QSqlQuery &q) {
        if (q.next())
            row = ReadRow(q);
    });
    // No returned row means no row had this key any longer.
    if (row.isEmpty())
        Misuse(DataErrorNumber::NoCurrentRecord, QStringLiteral("The record was deleted by another user."),
               QStringLiteral("此记录已被其他用户删除"));
    // The old row is journalled before it is replaced, so a rollback can restore it.
    Journal(key, m_rows[m_pos]);
    m_rows[m_pos] = row;
    m_lastModified = key;
}

void SqlRecordset::FindFirst(const QString &criteria, const QVariantList &params)
{
    SqlDatabase &db = Db();
    Columns();
    if (m_key < 0)
        Misuse(DataErrorNumber::Other, QStringLiteral("FindFirst needs the key column i_id."));
    if (criteria.trimmed().isEmpty())
        Misuse(DataErrorNumber::Other, QStringLiteral("FindFirst without criteria."));
    // The engine evaluates the criteria; the first row of this set, in its own order, whose key
    // it returns becomes current. An editable set asks its table, so that rows added through
    // it count even when its select would not show them.
    const QString key = QuotedIdentifier(m_columns.at(m_key));
    QString sql;
    QVariantList values;
    // An editable set searches its table; a snapshot wraps its select as q, so its own parameters
    // come first and the criteria's after, in the order of the ? marks in the text.
    if (Updatable()) {
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE (\n%3\n)").arg(key, m_table, criteria);
    } else {
        sql = QStringLiteral("SELECT %1 FROM (%2) q WHERE (\n%3\n)").arg(key, m_source.sql, criteria);
        values = m_params;
    }
    values.append(params);
    QSet<qlonglong> matches;
    db.Run(QStringLiteral("FindFirst"), sql, values, [&matches](QSqlQuery &q) {
        while (q.next())
            matches.insert(q.value(0).toLongLong());
    });
    // The rows are read after the search, and the first of them, in the set's order, whose key
    // matched becomes current; with no match m_pos stays where it was.
    m_mode = Mode::Browse;
    Rows();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const QVariant &k = m_rows[i].at(m_key);
        if (!k.isNull() && matches.contains(k.toLongLong())) {
            m_pos = i;
            m_noMatch = false;
            return;
        }
    }
    m_noMatch = true;
}

bool SqlRecordset::NoMatch() const
{
    return m_noMatch;
}

QVariant SqlRecordset::LastModified() const
{
    Db();
    // Null until an Update has succeeded.
    if (m_lastModified.isNull())
        NoCurrentRow();
    return m_lastModified;
}

QVariant SqlRecordset::Bookmark() const
{
    Db();
    Current();
    // Without a key the position stands in for it.
    return m_key >= 0 ? Current().at(m_key) : QVariant(qlonglong(m_pos));
}

int SqlRecordset::RowOfKey(const QVariant &key) const
{
    Rows();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        // A linear search; SameKey lets an int key find a long long one.
        if (SameKey(m_rows[i].at(m_key), key))
            return i;
    }
    return -1;
}

void SqlRecordset::SetBookmark(const QVariant &bookmark)
{
    Db();
    Rows();
    bool ok = false;
    const qlonglong position = bookmark.toLongLong(&ok);
    // With a key the bookmark is a key value; without one it is a position checked against the row
    // count.
    const int row = m_key >= 0 ? RowOfKey(bookmark) : (ok && position >= 0 && position < qlonglong(m_rows.size()) ? int(position) : -1);
    if (row < 0)
        Misuse(DataErrorNumber::NoCurrentRecord, QStringLiteral("Not a valid bookmark."));
    m_mode = Mode::Browse;
    m_pos = row;
}

void SqlRecordset::Close()
{
    // After Close, Rows returns early, so Eof is true and RecordCount is 0, while calls that go
    // through Db throw.
    m_rows.clear();
    m_changes.clear();
    m_journal.clear();
    m_pos = -1;
    m_mode = Mode::Browse;
    if (m_db)
        m_db->Detach(this);
    m_db.reset();
}

} // namespace vcat::data
