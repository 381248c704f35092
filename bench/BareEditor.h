#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>

class QDialog;

namespace vcat::bench {

// The categories as the grid shows them, from one joined select (codes comma-joined).
QList<QStringList> JoinedCategoryRows(const QSqlDatabase &db);

// The floor of the editor: a bare dialog with a table filled from the joined select.
std::unique_ptr<QDialog> OpenBareEditor(const QSqlDatabase &db);

} // namespace vcat::bench
