#include "frmVCAT.h"

#include "Tools.h"

namespace vcat {

// barCalc (F9) and rightCalc: the calculator over the editor, at its own place.
void frmVCAT::ShowCalculator()
{
    basVcat::ShowCalculator(this);
}

// barCale (F7) and rightCale.
void frmVCAT::ShowCalendar()
{
    basVcat::ShowCalendar();
}

} // namespace vcat
