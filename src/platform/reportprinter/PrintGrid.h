#pragma once

#include <QStringList>
#include <QTableView>

#include <vector>

namespace vcat {

class PrintGridModel;

// A read-only grid of text cells whose layout is kept in twips: column widths, row heights
// and column alignments (the grid codes 0-8). The report printer takes its body from it.
class PrintGrid : public QTableView {
    Q_OBJECT
public:
    explicit PrintGrid(QWidget *parent = nullptr);
    ~PrintGrid() override;

    int Rows() const;
    int Cols() const;
    // Shrinking drops the rows or columns beyond; growing adds empty ones (320 twips high).
    void SetRows(int rows);
    void SetCols(int cols);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    // Appends a row given as its cells joined by TAB.
    void AddItem(const QString &tabJoined);
    // Appends a row given cell by cell: a cell's own TAB stays in it.
    void AddItem(const QStringList &cells);

    int ColWidth(int col) const;  // twips
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const; // twips
    void SetRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int code);

    // The cells of one row, column order.
    const QStringList &RowCells(int row) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool Showing() const;
    void ShowModel();
    void ApplySizes();

    PrintGridModel *m_model;
};

} // namespace vcat
