#pragma once

#include "RecordsetSource.h"
#include "Recordset.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class QSqlQuery;

namespace vcat::data {

class SqlDatabase;

// The rows of one select, read at open and kept in memory with a current row. A dynaset over
// one table with the generated key i_id writes its AddNew/Edit changes to that table at Update.
class SqlRecordset final : public vcat::Recordset {
public:
    SqlRecordset(std::shared_ptr<SqlDatabase> db, const RecordsetSource &source, bool dynaset,
                 const QVariantList &params);
    ~SqlRecordset() override;
    SqlRecordset(const SqlRecordset &) = delete;
    SqlRecordset &operator=(const SqlRecordset &) = delete;

    // Reads every row of q (columns from its record).
    void Load(QSqlQuery &q);
    // Takes the columns from q (which returns no rows) and reads the rows only when something
    // first asks for them: a set that is only added to never holds the table in memory.
    void Defer(QSqlQuery &q);
    // Reads nothing yet: the columns are learnt, and the rows read, when first asked for.
    void Pend();

    bool Eof() const override;
    int RecordCount() const override;
    void MoveFirst() override;
    void MoveNext() override;
    Field Fields(const QString &name) const override;
    void Collect(const QString &name, const QVariant &value) override;
    void AddNew() override;
    void Edit() override;
    void Update() override;
    void FindFirst(const QString &criteria, const QVariantList &params = {}) override;
    bool NoMatch() const override;
    QVariant LastModified() const override;
    QVariant Bookmark() const override;
    void SetBookmark(const QVariant &bookmark) override;
    void Close() override;

    bool Updatable() const;
    // The transaction level depth (1 = outermost) was committed or rolled back.
    void TransactionEnded(int depth, bool committed);

private:
    enum class Mode { Browse, Adding, Editing };
    using Row = QVariantList;

    SqlDatabase &Db() const;
    int Column(const QString &name) const;
    int CheckedColumn(const QString &name) const;
    const Row &Current() const;
    void LoadColumns(QSqlQuery &q);
    // Reads the rows of a deferred set now.
    void Rows() const;
    // A pending set learns its columns now: a table's from a select of no rows, a select's
    // from its rows.
    void Columns() const;
    Row ReadRow(QSqlQuery &q) const;
    QString ReturningList() const;
    void Insert();
    void Store();
    int RowOfKey(const QVariant &key) const;
    void Journal(const QVariant &key, const Row &before);

    // A row this set added (before empty) or changed inside an open transaction level.
    struct Change {
        int depth;
        QVariant key;
        Row before;
    };

    std::shared_ptr<SqlDatabase> m_db;
    RecordsetSource m_source;
    QVariantList m_params;
    QString m_table; // empty: read only
    QStringList m_columns;
    mutable QHash<QString, int> m_named; // Column's answers by the name asked for
    int m_key = -1; // column of i_id
    mutable std::vector<Row> m_rows;
    mutable int m_pos = -1; // -1: no current row
    Mode m_mode = Mode::Browse;
    QList<QPair<int, QVariant>> m_changes; // column, value; in Collect order
    bool m_noMatch = false;
    QVariant m_lastModified;
    QList<Change> m_journal;
    // Deferred sets: rows not read yet, and the transaction depth at which they were read.
    mutable bool m_deferred = false;
    mutable bool m_columnsPending = false;
    mutable int m_readAtDepth = 0;
};

} // namespace vcat::data
