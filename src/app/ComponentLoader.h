#pragma once

#include "VcatOutput.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vcat {
class VcatAudit;
class VcatHistory;
class VcatImport;
class VcatListing;
}

namespace vcat::app {

// Loads the component's plugins and reaches the component through their interfaces only:
// VcatSet (the windows), VcatSetCore (listing, audit, Excel and CSV; Qt Core and Qt SQL
// alone) and VcatSetPdf (the PDF; Qt Gui, no window). A plugin is looked for in
// VCAT_PLUGIN_PATH (VcatSet's file, or the folder of them all), next to this program (the build
// tree), then in ../lib/vcatset beside it (an installed tree). Every plugin stays loaded.
class ComponentLoader {
public:
    // A new clsVcatSet; nullptr, with error set, when no plugin could be loaded.
    std::unique_ptr<QObject> Create(QString &error);
    // The services without a window. Each throws Failure (3000, which files were tried) when
    // its plugin cannot be loaded or offers none.
    VcatListing &Listing();
    VcatAudit &Audit();
    VcatHistory &History();
    VcatImport &Import();
    // The listing as a file of that format: only a PDF loads Qt Gui.
    VcatOutput &Output(VcatOutput::Format format);

private:
    QObject *Root(const QString &plugin, const char *iid, QString &error);
    QObject &Root(const QString &plugin, const char *iid);
};

} // namespace vcat::app
