#include "EditorCommands.h"

#include <QKeySequence>
#include <Qt>

namespace vcat {
namespace {

using S = CommandSurface;

constexpr int Key(Qt::Key key) { return int(key); }
constexpr int Ctrl(Qt::Key key) { return int(Qt::CTRL) | int(key); }

constexpr Command Actions[] = {
    // name, command, design caption, text, button text, tip, image, shortcut, needs rows,
    // access letter, key named in the tooltip
    {"Print", "Print", "打印", 28, 28, 28, "print", Ctrl(Qt::Key_P), true, 'P'},
    {"Preview", "Preview", "打印预览", 27, 33, 27, "preview", 0, true, 'V'},
    {"Export", "Export", "数据输出", 29, 49, 29, "dout", 0, true, 'O'},
    {"Add", "Add", "增加", 31, 31, 31, "add", Ctrl(Qt::Key_I), false, 'A'},
    {"Del", "Del", "删除", 32, 32, 32, "del", Ctrl(Qt::Key_D), true, 'D'},
    // F1 is the window's own key (on release), not the action's.
    {"Help", "Help", "帮助", 50, 50, 50, "help", 0, false, 'H', Key(Qt::Key_F1)},
    {"Exit", "Exit", "退出", 30, 30, 30, "exit", 0, false, 'X'},
    {"barSetup", CommandKey::Setup, "打印设置", 0, 0, 0, nullptr, 0, false, 'U'},
    {"barCalc", CommandKey::Calculator, "计算器", 34, 0, 0, nullptr, Key(Qt::Key_F9), false, 'C'},
    {"barCale", CommandKey::Calendar, "会计日历", 35, 0, 0, nullptr, Key(Qt::Key_F7), false, 'L'},
    // The context menu's add is one of its own: unlike the toolbar's and the Edit menu's, it
    // needs a category.
    {"rightAdd", "Add", "增加", 31, 0, 0, nullptr, 0, true, 'A'},
    // The order buttons' moves, offered in the Edit menu too; switched with the buttons.
    {"barUp", CommandKey::MoveUp, "上移", 0, 0, 0, nullptr, Ctrl(Qt::Key_Up), true, 'U'},
    {"barDown", CommandKey::MoveDown, "下移", 0, 0, 0, nullptr, Ctrl(Qt::Key_Down), true, 'N'},
    // Takes back the window's last stored change; on only while there is one.
    {"barUndo", CommandKey::Undo, "撤销", 0, 0, 0, nullptr, Ctrl(Qt::Key_Z), false, 'Z'},
};

constexpr CommandItem Items[] = {
    {S::Toolbar, "Print", "Print"},
    {S::Toolbar, "Preview", "Preview"},
    {S::Toolbar, "Export", "Export"},
    {S::Toolbar, "", nullptr},
    {S::Toolbar, "Add", "Add"},
    {S::Toolbar, "Del", "Del"},
    {S::Toolbar, "", nullptr},
    {S::Toolbar, "Help", "Help"},
    {S::Toolbar, "Exit", "Exit"},

    {S::FileMenu, "barSetup", "barSetup"},
    {S::FileMenu, "barPrint", "Print"},
    {S::FileMenu, "barPreview", "Preview"},
    {S::FileMenu, "barDout", "Export"},
    {S::FileMenu, "Sep1", nullptr},
    {S::FileMenu, "barExit", "Exit"},

    {S::EditMenu, "barUndo", "barUndo"},
    {S::EditMenu, "barAdd", "Add"},
    {S::EditMenu, "barDel", "Del"},
    // The moves of the order buttons.
    {S::EditMenu, "Sep2", nullptr},
    {S::EditMenu, "barUp", "barUp"},
    {S::EditMenu, "barDown", "barDown"},

    {S::ToolMenu, "barCalc", "barCalc"},
    {S::ToolMenu, "barCale", "barCale"},

    {S::Context, "rightPrint", "Print"},
    {S::Context, "rightPreview", "Preview"},
    {S::Context, "rightDout", "Export"},
    {S::Context, "Sep4", nullptr},
    {S::Context, "rightAdd", "rightAdd"},
    {S::Context, "rightDel", "Del"},
    {S::Context, "Sep3", nullptr},
    {S::Context, "rightCalc", "barCalc"},
    {S::Context, "rightCale", "barCale"},
    {S::Context, "rightLine4", nullptr},
    {S::Context, "rightHelp", "Help"},
    {S::Context, "rightExit", "Exit"},
};

constexpr CommandMenu Menus[] = {
    {S::FileMenu, "mnuFile", "文件(&F)", 22},
    {S::EditMenu, "mnuEdit", "编辑(&E)", 23},
    {S::ToolMenu, "mnuTool", "工具(&T)", 24},
};

} // namespace

std::span<const Command> Commands() { return Actions; }
std::span<const CommandItem> CommandItems() { return Items; }
std::span<const CommandMenu> CommandMenus() { return Menus; }

const CommandItem *FindCommandItem(const QString &name, std::optional<CommandSurface> surface)
{
    for (const CommandItem &item : Items) {
        if (item.command && QLatin1String(item.name) == name && (!surface || item.surface == *surface))
            return &item;
    }
    return nullptr;
}

QString KeyText(int key)
{
    if (!key)
        return {};
    const QKeyCombination combination = QKeyCombination::fromCombined(key);
    QString text = QKeySequence(combination).toString(QKeySequence::PortableText);
    if (combination.key() == Qt::Key_Up || combination.key() == Qt::Key_Down) {
        text.chop(combination.key() == Qt::Key_Up ? 2 : 4);
        text += combination.key() == Qt::Key_Up ? QStringLiteral("↑") : QStringLiteral("↓");
    }
    return text;
}

QString TipWithKey(const QString &tip, int key)
{
    return key ? QStringLiteral("%1（%2）").arg(tip, KeyText(key)) : tip;
}

} // namespace vcat
