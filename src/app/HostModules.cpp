/*
 * Finds the program's own folder through /proc/self/exe and loads the two window host modules at
 * run time, resolving one entry function in each. Entry tries the module folders in order and
 * returns the first symbol that resolves, and it joins every folder's load error into one message
 * when none does. Both loaders call NameRuntimeFolder after the lookup, whether it succeeded or
 * not.
 */
#include "HostModules.h"

#include "RuntimeFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace vcat::app {

namespace {

// The entry of a host module; nullptr with error set when no folder holds a loadable one.
QFunctionPointer Entry(const QString &module, const char *symbol, QString &error)
{
    // One load error per folder tried, so the final message says why each place failed.
    QStringList problems;
    for (const QString &folder : ModuleFolders()) {
        QLibrary library(QDir(folder).filePath(module));
        if (QFunctionPointer entry = library.resolve(symbol))
            return entry;
        problems << library.errorString();
    }
    error = QStringLiteral("无法载入 %1 模块：%2").arg(module, problems.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace

// canonicalPath follows the /proc/self/exe link to the real executable's folder; it gives an empty
// string if the link cannot be resolved.
QString ProgramFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }

QStringList ModuleFolders()
{
    const QDir here(ProgramFolder());
    return {here.path(), here.filePath(QStringLiteral("../lib/vcatset"))};
}

std::unique_ptr<QCoreApplication> MakeGuiApplication(int &argc, char **argv, QString &error)
{
    using Make = QCoreApplication *(*)(int &, char **);
    auto make = reinterpret_cast<Make>(Entry(QStringLiteral("vcatset_gui"), "VcatGuiApplication", error));
    NameRuntimeFolder();
    // A null entry gives a null pointer, with error already set by Entry; the caller owns the
    // object the module made.
    return std::unique_ptr<QCoreApplication>(make ? make(argc, argv) : nullptr);
}

int RunWindows(int argc, char **argv, const OpenOptions &options, QString &error)
{
    using Run = int (*)(int, char **, const OpenOptions &);
    auto run = reinterpret_cast<Run>(Entry(QStringLiteral("vcatset_windows"), "VcatRunWindows", error));
    NameRuntimeFolder();
    // -1 marks a module that could not be loaded, told apart from the session's own non-negative
    // exit codes.
    return run ? run(argc, argv, options) : -1;
}

} // namespace vcat::app
