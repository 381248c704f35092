#pragma once

#include <QString>

namespace vcat::app {

// Whether Qt will find somewhere to show windows. Asked before QApplication exists, since Qt
// aborts the program when its platform plugin cannot connect. Gives a one-line reason when not.
bool CanShowWindows(QString &reason);

} // namespace vcat::app
