#pragma once

#include <functional>

namespace vcat {

// The two windows the setup can open first.
enum class EntryWindow {
    Presets, // frmVCATFill, on an empty dsign
    Editor,  // frmVCAT
};

// Shows the window modally and returns when it has closed. Replaceable so that a test can
// record which window would open without showing one.
using WindowOpener = std::function<void(EntryWindow)>;

// The real windows: frmVCATFill (which opens frmVCAT itself on OK) or frmVCAT.
void OpenEntryWindow(EntryWindow window);

} // namespace vcat
