#pragma once

#include <QDialog>

namespace vcat {

// The category editor window. Construction runs the load; the caller shows it with exec().
class frmVCAT : public QDialog {
    Q_OBJECT
public:
    explicit frmVCAT(QWidget *parent = nullptr);
};

} // namespace vcat
