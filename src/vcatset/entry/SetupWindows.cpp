/*
 * Shows a setup window modally: either the preset dialog, which is given ShowEditor to open the
 * editor itself, or the editor directly.
 */
#include "SetupWindows.h"

#include "frmVCAT.h"
#include "frmVCATFill.h"

namespace vcat {
namespace {

void ShowEditor()
{
    frmVCAT editor;
    editor.exec();
}

} // namespace

void OpenEntryWindow(EntryWindow window)
{
    if (window == EntryWindow::Presets) {
        frmVCATFill presets(&ShowEditor);
        presets.exec();
        return;
    }
    ShowEditor();
}

} // namespace vcat
