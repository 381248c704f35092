#pragma once

#include <QtGlobal>

#include <span>

namespace vcat {

// Where an item of the command table sits.
enum class CommandSurface {
    Toolbar,  // Toolbar1, by button key
    FileMenu, // mnuFile
    EditMenu, // mnuEdit
    ToolMenu, // mnuTool
    Context,  // mnuRight, the popup
};

// One toolbar button, menu item or context item. Every item runs its command through the
// editor's one dispatch; the enabling pass switches the items that need rows.
struct CommandItem {
    CommandSurface surface;
    const char *name;     // object name (the button key on the toolbar)
    const char *command;  // dispatch key; nullptr for a separator
    const char *caption;  // design caption
    qint16 text;          // caption after load; 0 keeps the design caption
    qint16 tip;           // tooltip after load (toolbar only); 0 none
    const char *image;    // image key of ImageList1 (toolbar only); nullptr none
    int shortcut;         // key combination; 0 none
    bool needsRows;       // switched by SetCommandsEnabled
};

// A top menu of the menu bar and its caption after load.
struct CommandMenu {
    CommandSurface surface;
    const char *name;
    const char *caption;
    qint16 text;
};

// In the order the items appear on their surface.
std::span<const CommandItem> CommandItems();
std::span<const CommandMenu> CommandMenus();

// Dispatch keys of the commands that have no toolbar button.
namespace CommandKey {
inline constexpr char Setup[] = "Setup";
inline constexpr char Calculator[] = "Calc";
inline constexpr char Calendar[] = "Cale";
} // namespace CommandKey

} // namespace vcat
