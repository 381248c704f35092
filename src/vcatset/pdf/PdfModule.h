#pragma once

#include "PdfListingOutput.h"

#include <QObject>

namespace vcat {

// The root object of the VcatSetPdf plugin: the listing as a PDF, Excel or CSV file, on Qt Gui
// without any window. A QGuiApplication must exist (offscreen will do).
class VcatSetPdfModule final : public QObject, public PdfListingOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VcatOutput_iid FILE "VcatSetPdf.json")
    Q_INTERFACES(vcat::VcatOutput)
};

} // namespace vcat
