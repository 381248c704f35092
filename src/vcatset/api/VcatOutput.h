#pragma once

#include "LedgerService.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vcat {

// The category listing as a file, for hosts without a display: the same report as the
// editor's print (templates, head fields, page settings saved under "GLVcat") or the same
// export. The plugin's root object implements it (qobject_cast<vcat::VcatOutput *> on
// QPluginLoader::instance()); a QApplication must exist (offscreen will do).
class VcatOutput {
public:
    enum class Format { Pdf, Xlsx, Csv };

    virtual ~VcatOutput() = default;

    // ledger: initialised for the account set. The file at path is written whole or not at
    // all. Gives back whether it was written; messages receives what the editor would have
    // shown, the reason last when nothing was written ("没有可打印的内容！" for an empty table).
    // Leaves the component's state as it found it. Failures (DataError for storage,
    // std::exception for templates and files) reach the caller.
    virtual bool WriteListing(const LedgerServicePtr &ledger, Format format, const QString &path,
                              QStringList &messages) = 0;
};

} // namespace vcat

#define VcatOutput_iid "vcatset.VcatOutput/1.0"
Q_DECLARE_INTERFACE(vcat::VcatOutput, VcatOutput_iid)
