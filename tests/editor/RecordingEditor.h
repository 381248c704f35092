/*
 * Subclasses the editor so that each of the eight command hooks it overrides appends one fixed
 * word to commands. A test can then drive menus or keys and compare commands without anything
 * being printed, exported or opened.
 */
#pragma once

#include "frmVCAT.h"

#include <QStringList>

namespace vcat::test {

// The editor with its command hooks recorded instead of run.
class RecordingEditor final : public frmVCAT {
public:
    using frmVCAT::frmVCAT;
    // Words are appended in call order and never cleared here.
    QStringList commands;

protected:
    void PrintJob() override { commands << QStringLiteral("print"); }
    void PreviewJob() override { commands << QStringLiteral("preview"); }
    void ExportData() override { commands << QStringLiteral("export"); }
    void SetupPage() override { commands << QStringLiteral("setup"); }
    void AddCategory() override { commands << QStringLiteral("add"); }
    void DeleteCategory() override { commands << QStringLiteral("delete"); }
    void ShowCalculator() override { commands << QStringLiteral("calculator"); }
    void ShowCalendar() override { commands << QStringLiteral("calendar"); }
};

} // namespace vcat::test
