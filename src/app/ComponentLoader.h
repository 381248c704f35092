#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace vcat {
class VcatAudit;
class VcatListing;
class VcatOutput;
}

namespace vcat::app {

// Loads the VcatSet plugin and reaches the component through its interfaces only. The plugin
// is looked for in VCAT_PLUGIN_PATH (the file or its folder), next to this program (the build
// tree), then in ../lib/vcatset beside it (an installed tree).
class ComponentLoader {
public:
    // A new clsVcatSet; nullptr, with error set, when no plugin could be loaded.
    std::unique_ptr<QObject> Create(QString &error);
    // The plugin's listing of categories (it stays loaded); nullptr, with error set, when the
    // plugin cannot be loaded or offers none.
    VcatListing *Listing(QString &error);
    // The plugin's audit of stored vouchers, likewise.
    VcatAudit *Audit(QString &error);
    // The plugin's listing as a file, likewise.
    VcatOutput *Output(QString &error);

private:
    QObject *Root(const char *iid, QString &error);
};

} // namespace vcat::app
