#include "ComponentLoader.h"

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

std::unique_ptr<QObject> ComponentLoader::Create(QString &error)
{
    auto *factory = qobject_cast<VcatSetFactory *>(Instance(error));
    return factory ? std::unique_ptr<QObject>(factory->CreateVcatSet()) : nullptr;
}

QObject *ComponentLoader::Instance(QString &error)
{
    QStringList problems;
    for (const QString &file : Candidates()) {
        QPluginLoader loader(file);
        if (qobject_cast<VcatSetFactory *>(loader.instance()))
            return loader.instance();
        problems << loader.errorString();
    }
    error = QStringLiteral("cannot load the VcatSet plugin (set VCAT_PLUGIN_PATH): %1")
                .arg(problems.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace vcat::app
