#include "ComponentLoader.h"

#include "VcatAudit.h"
#include "VcatListing.h"
#include "VcatOutput.h"
#include "VcatSetPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace vcat::app {
namespace {

const QString kBaseName = QStringLiteral("VcatSet");

QStringList Candidates()
{
    QStringList files;
    const QString fromEnv = qEnvironmentVariable("VCAT_PLUGIN_PATH");
    if (!fromEnv.isEmpty())
        files << (QFileInfo(fromEnv).isDir() ? QDir(fromEnv).filePath(kBaseName) : fromEnv);
    const QDir here(QCoreApplication::applicationDirPath());
    files << here.filePath(kBaseName) << here.filePath(QStringLiteral("../lib/vcatset/") + kBaseName);
    return files;
}

} // namespace

QObject *ComponentLoader::Root(const char *iid, QString &error)
{
    QStringList problems;
    for (const QString &file : Candidates()) {
        QPluginLoader loader(file);
        QObject *root = loader.instance();
        if (root && root->qt_metacast(iid))
            return root;
        problems << (root ? QStringLiteral("%1 不提供 %2").arg(file, QLatin1String(iid)) : loader.errorString());
    }
    error = QStringLiteral("无法载入 VcatSet 插件（可用 VCAT_PLUGIN_PATH 指定）：%1")
                .arg(problems.join(QStringLiteral("; ")));
    return nullptr;
}

std::unique_ptr<QObject> ComponentLoader::Create(QString &error)
{
    auto *factory = qobject_cast<VcatSetFactory *>(Root(VcatSetFactory_iid, error));
    return factory ? std::unique_ptr<QObject>(factory->CreateVcatSet()) : nullptr;
}

VcatListing *ComponentLoader::Listing(QString &error)
{
    return qobject_cast<VcatListing *>(Root(VcatListing_iid, error));
}

VcatAudit *ComponentLoader::Audit(QString &error)
{
    return qobject_cast<VcatAudit *>(Root(VcatAudit_iid, error));
}

VcatOutput *ComponentLoader::Output(QString &error)
{
    return qobject_cast<VcatOutput *>(Root(VcatOutput_iid, error));
}

} // namespace vcat::app
