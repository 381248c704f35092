#pragma once

#include <QString>

#include <optional>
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

// One command as the user reaches it: a single action, shown by every surface that offers it
// and switched once by the enabling pass. It runs through the editor's one dispatch.
struct Command {
    const char *name;     // object name: the name of its first item
    const char *command;  // dispatch key
    const char *caption;  // design caption
    qint16 text;          // menu caption after load; 0 keeps the design caption
    qint16 buttonText;    // toolbar caption after load; 0 off the toolbar
    qint16 tip;           // toolbar tooltip after load; 0 none
    const char *image;    // image key of ImageList1 (toolbar only); nullptr none
    int shortcut;         // key combination, never shown by the context menu; 0 none
    bool needsRows;       // switched by SetCommandsEnabled
    char access = 0;      // access letter of its menu items, shown as "(&A)" after the caption
    int tipKey = 0;       // a key the window answers itself (F1), named in the tooltip
};

// A toolbar button, menu item or context item: the action of a command, or a separator.
struct CommandItem {
    CommandSurface surface;
    const char *name;     // the item's name (the button key on the toolbar); a separator's object name
    const char *command;  // name of the Command it shows; nullptr for a separator
};

// A top menu of the menu bar and its caption after load.
struct CommandMenu {
    CommandSurface surface;
    const char *name;
    const char *caption;
    qint16 text;
};

std::span<const Command> Commands();
// In the order the items appear on their surface.
std::span<const CommandItem> CommandItems();
std::span<const CommandMenu> CommandMenus();
// The item of that name that shows a command, on the given surface or on any; null if none.
const CommandItem *FindCommandItem(const QString &name, std::optional<CommandSurface> surface = std::nullopt);

// A key as the window's texts name it: "Ctrl+P", "F1", arrows as "↑" and "↓" (Qt's own
// names of the arrows read 上方向 in Chinese).
QString KeyText(int key);
// A toolbar tooltip with the key that runs its command: "打印（Ctrl+P）"; the tip alone without.
QString TipWithKey(const QString &tip, int key);

// Dispatch keys of the commands that have no toolbar button.
namespace CommandKey {
inline constexpr char Setup[] = "Setup";
inline constexpr char Calculator[] = "Calc";
inline constexpr char Calendar[] = "Cale";
inline constexpr char MoveUp[] = "Up";
inline constexpr char MoveDown[] = "Down";
inline constexpr char Undo[] = "Undo";
} // namespace CommandKey

} // namespace vcat
