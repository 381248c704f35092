#include "StatementCache.h"

#include <QSqlQuery>

namespace vcat::data {

namespace {
// Enough for every statement of the ledger; texts built with spliced values would grow without end.
constexpr int kMaxStatements = 128;
} // namespace

StatementCache::StatementCache() = default;
StatementCache::~StatementCache() = default;

QSqlQuery *StatementCache::Find(const QString &sql) const
{
    const auto it = m_queries.constFind(sql);
    return it == m_queries.constEnd() ? nullptr : it.value().get();
}

QSqlQuery &StatementCache::Keep(const QString &sql, std::unique_ptr<QSqlQuery> query)
{
    if (m_queries.size() >= kMaxStatements)
        m_queries.clear();
    auto &slot = m_queries[sql];
    slot = std::move(query);
    return *slot;
}

void StatementCache::Forget(const QString &sql)
{
    m_queries.remove(sql);
}

void StatementCache::Retire(std::unique_ptr<QSqlQuery> query)
{
    m_retired.push_back(std::move(query));
}

void StatementCache::Clear()
{
    m_queries.clear();
}

} // namespace vcat::data
