#pragma once

#include <QDate>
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

    // The row of the period the operating date falls in; 0 when it is in none of the twelve.
    int OperatingPeriod() const { return m_operatingPeriod; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void FitDataRows();
    void MarkOperatingPeriod(const QDate &date);

    int m_operatingPeriod = 0;
};

} // namespace vcat
