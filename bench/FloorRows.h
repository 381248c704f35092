#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace vcat::bench {

// The categories as the grid shows them, from one joined select (codes comma-joined).
QList<QStringList> JoinedCategoryRows(const QSqlDatabase &db);

} // namespace vcat::bench
