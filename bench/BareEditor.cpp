/*
 * Opens a plain dialog whose five-column table is filled, one item per cell, from
 * JoinedCategoryRows, then shows it and hands ownership to the caller. The table and layout are
 * children of the dialog and are freed with it.
 */
#include "BareEditor.h"

#include <QDialog>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vcat::bench {

std::unique_ptr<QDialog> OpenBareEditor(const QSqlDatabase &db)
{
    auto dialog = std::make_unique<QDialog>();
    auto *table = new QTableWidget(dialog.get());
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(table);
    const QList<QStringList> rows = JoinedCategoryRows(db);
    table->setColumnCount(5);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 5; ++c)
            table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
    dialog->resize(800, 600);
    dialog->show();
    return dialog;
}

} // namespace vcat::bench
