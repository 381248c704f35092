/*
 * Finds the component's folder. A folder set through SetComponentFolder wins; otherwise it is the
 * folder of the module found by dladdr, falling back to the application's folder.
 */
#include "ComponentFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

namespace vcat {

namespace {

QString &FolderOverride()
{
    static QString folder;
    return folder;
}

// The module (plugin or program) this code was linked into.
QString ModuleFolder()
{
    Dl_info info{};
    // dladdr on a function of this file names the shared object or executable that holds it.
    if (dladdr(reinterpret_cast<void *>(&ModuleFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace

QString ComponentFolder()
{
    return FolderOverride().isEmpty() ? ModuleFolder() : FolderOverride();
}

void SetComponentFolder(const QString &folder) { FolderOverride() = folder; }

} // namespace vcat
