#include "Tools.h"

#include "frmKJYL.h"

namespace vcat::basVcat {

void ShowCalendar()
{
    // Nothing of the window outlives the call; the next one reads the dates again.
    frmKJYL form;
    form.exec();
}

} // namespace vcat::basVcat
