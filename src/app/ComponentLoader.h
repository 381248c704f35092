#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace vcat::app {

// Loads the VcatSet plugin and creates clsVcatSet objects from it. The plugin is looked for
// in VCAT_PLUGIN_PATH (the file or its folder), next to this program (the build tree), then in
// ../lib/vcatset beside it (an installed tree).
class ComponentLoader {
public:
    // nullptr, with error set, when no plugin could be loaded.
    std::unique_ptr<QObject> Create(QString &error);
    // The plugin's root object (it stays loaded), nullptr with error set when none loads.
    QObject *Instance(QString &error);
};

} // namespace vcat::app
