#include "frmVCAT.h"

#include "Tools.h"

namespace vcat {

namespace {

// Without a window manager to hand it back, the editor would stay inactive after the tool
// closed, and its shortcuts (F7, F9, Ctrl+P) would not answer until a click.
void TakeBackFocus(QWidget *editor)
{
    if (editor->isVisible())
        editor->activateWindow();
}

} // namespace

// barCalc (F9) and rightCalc: the calculator over the editor, at its own place.
void frmVCAT::ShowCalculator()
{
    basVcat::ShowCalculator(this);
    TakeBackFocus(this);
}

// barCale (F7) and rightCale.
void frmVCAT::ShowCalendar()
{
    basVcat::ShowCalendar();
    TakeBackFocus(this);
}

} // namespace vcat
