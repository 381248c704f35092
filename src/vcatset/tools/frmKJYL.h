#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace vcat {

// The accounting calendar: the twelve periods of the fiscal year with their first and last
// day, as the ledger service gives them. Construction runs the load, so every window reads
// the dates anew.
class frmKJYL : public QDialog {
    Q_OBJECT
public:
    explicit frmKJYL(QWidget *parent = nullptr);

    QTableWidget *MsGrid1 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void FitDataRows();
};

} // namespace vcat
