#pragma once

#include "ReportGrid.h"

#include <QStringList>
#include <QTableView>

namespace vcat {

class PrintGridModel;

// A read-only grid of text cells whose layout is kept in twips: column widths, row heights
// and column alignments (the grid codes 0-8). The report printer takes its body from it.
class PrintGrid : public QTableView, public ReportGrid {
    Q_OBJECT
public:
    explicit PrintGrid(QWidget *parent = nullptr);
    ~PrintGrid() override;

    int Rows() const override;
    int Cols() const override;
    void SetRows(int rows) override;
    void SetCols(int cols) override;

    QString TextMatrix(int row, int col) const override;
    void SetTextMatrix(int row, int col, const QString &text) override;
    // Appends a row given as its cells joined by TAB.
    void AddItem(const QString &tabJoined);
    void AddItem(const QStringList &cells) override;

    int ColWidth(int col) const override;
    void SetColWidth(int col, int twips) override;
    int RowHeight(int row) const override;
    void SetRowHeight(int row, int twips) override;
    int ColAlignment(int col) const override;
    void SetColAlignment(int col, int code) override;

    const QStringList &RowCells(int row) const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool Showing() const;
    void ShowModel();
    void ApplySizes();

    PrintGridModel *m_model;
};

} // namespace vcat
