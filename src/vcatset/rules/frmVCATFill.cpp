/*
 * Builds the preset dialog, keeping the editor callback and setting its title.
 */
#include "frmVCATFill.h"

namespace vcat {

frmVCATFill::frmVCATFill(std::function<void()> showEditor, QWidget *parent)
    : QDialog(parent), m_showEditor(std::move(showEditor))
{
    setWindowTitle(QStringLiteral("凭证类别预置"));
}

} // namespace vcat
