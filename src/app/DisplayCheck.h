#pragma once

#include <QString>

namespace vcat::app {

// Whether Qt will find somewhere to show windows. Asked before QApplication exists, since Qt
// aborts the program when its platform plugin cannot connect. Gives a one-line reason when not.
// platform: the value of a -platform argument, when one was given (it wins over QT_QPA_PLATFORM).
bool CanShowWindows(const QString &platform, QString &reason);

} // namespace vcat::app
