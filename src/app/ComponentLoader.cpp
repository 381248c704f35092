/*
 * Finds and loads the component's Qt plugins and hands out their interfaces. Candidates builds the
 * ordered list of files to try for a plugin name. Root tries those files in turn with
 * QPluginLoader, returns the first instance that implements the requested interface id, and
 * gathers one problem per file that failed. The throwing Root turns that error into a Failure for
 * the service getters, while Create keeps the error-string form and returns nullptr.
 */
#include "ComponentLoader.h"

#include "DataError.h"
#include "Failure.h"
#include "HostModules.h"
#include "VcatAudit.h"
#include "VcatHistory.h"
#include "VcatImport.h"
#include "VcatListing.h"
#include "VcatSetPlugin.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace vcat::app {
namespace {

const QString kVcatSet = QStringLiteral("VcatSet");
const QString kCore = QStringLiteral("VcatSetCore");
const QString kPdf = QStringLiteral("VcatSetPdf");

QStringList Candidates(const QString &plugin)
{
    QStringList files;
    const QString fromEnv = qEnvironmentVariable("VCAT_PLUGIN_PATH");
    // VCAT_PLUGIN_PATH comes first. A folder is joined with the plugin name. A file is taken as
    // the VcatSet plugin itself, and the other plugins are looked for in that file's folder.
    if (!fromEnv.isEmpty()) {
        const QFileInfo given(fromEnv);
        if (given.isDir())
            files << QDir(fromEnv).filePath(plugin);
        else
            files << (plugin == kVcatSet ? fromEnv : given.dir().filePath(plugin));
    }
    // After the environment entry, each folder from ModuleFolders is tried in order.
    for (const QString &folder : ModuleFolders())
        files << QDir(folder).filePath(plugin);
    return files;
}

} // namespace

QObject *ComponentLoader::Root(const QString &plugin, const char *iid, QString &error)
{
    QStringList problems;
    for (const QString &file : Candidates(plugin)) {
        QPluginLoader loader(file);
        QObject *root = loader.instance();
        // qt_metacast checks the interface id, so a plugin that loads but does not offer the
        // interface is recorded as a problem and the next file is tried.
        if (root && root->qt_metacast(iid))
            return root;
        problems << (root ? QStringLiteral("%1 不提供 %2").arg(file, QLatin1String(iid)) : loader.errorString());
    }
    // The problems of every file tried are joined with "; " into one error string.
    error = QStringLiteral("无法载入 %1 插件（可用 VCAT_PLUGIN_PATH 指定）：%2").arg(plugin, problems.join(QStringLiteral("; ")));
    return nullptr;
}

QObject &ComponentLoader::Root(const QString &plugin, const char *iid)
{
    QString error;
    if (QObject *root = Root(plugin, iid, error))
        return *root;
    throw Failure{DataErrorNumber::Other, error, {}};
}

std::unique_ptr<QObject> ComponentLoader::Create(QString &error)
{
    auto *factory = qobject_cast<VcatSetFactory *>(Root(kVcatSet, VcatSetFactory_iid, error));
    return factory ? std::unique_ptr<QObject>(factory->CreateVcatSet()) : nullptr;
}

VcatListing &ComponentLoader::Listing() { return *qobject_cast<VcatListing *>(&Root(kCore, VcatListing_iid)); }

VcatAudit &ComponentLoader::Audit() { return *qobject_cast<VcatAudit *>(&Root(kCore, VcatAudit_iid)); }

VcatHistory &ComponentLoader::History() { return *qobject_cast<VcatHistory *>(&Root(kCore, VcatHistory_iid)); }

VcatImport &ComponentLoader::Import() { return *qobject_cast<VcatImport *>(&Root(kCore, VcatImport_iid)); }

VcatOutput &ComponentLoader::Output(VcatOutput::Format format)
{
    // Only the PDF format uses the VcatSetPdf plugin; every other format comes from VcatSetCore.
    return *qobject_cast<VcatOutput *>(&Root(format == VcatOutput::Format::Pdf ? kPdf : kCore, VcatOutput_iid));
}

} // namespace vcat::app
