#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace vcat::app {

struct OpenOptions;

// The folder of this program (the build tree's src/app, or bin/ of an installed tree), known
// before any application object exists.
QString ProgramFolder();
// The folders the program's modules and the component's plugins are looked for in: next to
// this program, then ../lib/vcatset beside it.
QStringList ModuleFolders();

// What needs a window library lives in a host module of its own, loaded only by the command
// that needs it, so that the other commands never load Qt Gui or Qt Widgets. Each gives back
// nullptr or -1, with error set, when its module cannot be loaded.

// The application object of a command that draws without a window (Qt Gui, vcatset_gui).
std::unique_ptr<QCoreApplication> MakeGuiApplication(int &argc, char **argv, QString &error);
// The setup's windows for options (Qt Widgets, vcatset_windows): the exit code of the session.
int RunWindows(int argc, char **argv, const OpenOptions &options, QString &error);

} // namespace vcat::app
