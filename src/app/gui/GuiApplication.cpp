#include <QGuiApplication>

// The host's module for commands that draw without a window (a PDF): the application object
// of Qt Gui, so that the host program itself links Qt Core alone.
extern "C" Q_DECL_EXPORT QCoreApplication *VcatGuiApplication(int &argc, char **argv)
{
    return new QGuiApplication(argc, argv);
}
