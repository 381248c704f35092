#include "frmVCAT.h"

namespace vcat {

frmVCAT::frmVCAT(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("凭证类别"));
}

} // namespace vcat
