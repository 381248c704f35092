#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class QSqlQuery;

namespace vcat::data {

// Prepared queries of one connection, kept by statement text: a statement run again and
// again (a renumbering runs one per category) is prepared once.
class StatementCache {
public:
    StatementCache();
    ~StatementCache();

    QSqlQuery *Find(const QString &sql) const;
    QSqlQuery &Keep(const QString &sql, std::unique_ptr<QSqlQuery> query);
    void Forget(const QString &sql);
    void Clear();
    // Keeps a query of a lost connection until the cache goes, after the driver.
    void Retire(std::unique_ptr<QSqlQuery> query);

private:
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
    std::vector<std::unique_ptr<QSqlQuery>> m_retired;
};

} // namespace vcat::data
