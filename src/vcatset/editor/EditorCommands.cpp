#include "EditorCommands.h"

#include <Qt>

namespace vcat {
namespace {

using S = CommandSurface;

constexpr int Key(Qt::Key key) { return int(key); }
constexpr int Ctrl(Qt::Key key) { return int(Qt::CTRL) | int(key); }

constexpr CommandItem Items[] = {
    // surface, name, command, design caption, text, tip, image, shortcut, needs rows
    {S::Toolbar, "Print", "Print", "打印", 28, 28, "print", 0, true},
    {S::Toolbar, "Preview", "Preview", "预览", 33, 27, "preview", 0, true},
    {S::Toolbar, "Export", "Export", "数据输出", 49, 29, "dout", 0, true},
    {S::Toolbar, "", nullptr, "", 0, 0, nullptr, 0, false},
    {S::Toolbar, "Add", "Add", "增加", 31, 31, "add", 0, false},
    {S::Toolbar, "Del", "Del", "删除", 32, 32, "del", 0, true},
    {S::Toolbar, "", nullptr, "", 0, 0, nullptr, 0, false},
    {S::Toolbar, "Help", "Help", "帮助", 50, 50, "help", 0, false},
    {S::Toolbar, "Exit", "Exit", "退出", 30, 30, "exit", 0, false},

    {S::FileMenu, "barSetup", CommandKey::Setup, "打印设置", 0, 0, nullptr, 0, false},
    {S::FileMenu, "barPrint", "Print", "打印", 28, 0, nullptr, Ctrl(Qt::Key_P), true},
    {S::FileMenu, "barPreview", "Preview", "打印预览", 27, 0, nullptr, 0, true},
    {S::FileMenu, "barDout", "Export", "数据输出", 29, 0, nullptr, 0, true},
    {S::FileMenu, "Sep1", nullptr, "", 0, 0, nullptr, 0, false},
    {S::FileMenu, "barExit", "Exit", "退出", 30, 0, nullptr, 0, false},

    {S::EditMenu, "barAdd", "Add", "增加", 31, 0, nullptr, Ctrl(Qt::Key_I), false},
    {S::EditMenu, "barDel", "Del", "删除", 32, 0, nullptr, Ctrl(Qt::Key_D), true},

    {S::ToolMenu, "barCalc", CommandKey::Calculator, "计算器", 34, 0, nullptr, Key(Qt::Key_F9), false},
    {S::ToolMenu, "barCale", CommandKey::Calendar, "会计日历", 35, 0, nullptr, Key(Qt::Key_F7), false},

    // The context items carry no shortcuts; their design captions only hint at them.
    {S::Context, "rightPrint", "Print", "打印         Ctrl+P", 28, 0, nullptr, 0, true},
    {S::Context, "rightPreview", "Preview", "打印预览", 27, 0, nullptr, 0, true},
    {S::Context, "rightDout", "Export", "数据输出", 29, 0, nullptr, 0, true},
    {S::Context, "Sep4", nullptr, "", 0, 0, nullptr, 0, false},
    // Unlike the toolbar button and barAdd, the context's add needs rows.
    {S::Context, "rightAdd", "Add", "增加         Ctrl+I", 31, 0, nullptr, 0, true},
    {S::Context, "rightDel", "Del", "删除         Ctrl+D", 32, 0, nullptr, 0, true},
    {S::Context, "Sep3", nullptr, "", 0, 0, nullptr, 0, false},
    {S::Context, "rightCalc", CommandKey::Calculator, "计算器", 34, 0, nullptr, 0, false},
    {S::Context, "rightCale", CommandKey::Calendar, "会计日历", 35, 0, nullptr, 0, false},
    {S::Context, "rightLine4", nullptr, "", 0, 0, nullptr, 0, false},
    {S::Context, "rightHelp", "Help", "帮助         F1", 50, 0, nullptr, 0, false},
    {S::Context, "rightExit", "Exit", "退出", 30, 0, nullptr, 0, false},
};

constexpr CommandMenu Menus[] = {
    {S::FileMenu, "mnuFile", "文件(&F)", 22},
    {S::EditMenu, "mnuEdit", "编辑(&E)", 23},
    {S::ToolMenu, "mnuTool", "工具(&T)", 24},
};

} // namespace

std::span<const CommandItem> CommandItems() { return Items; }
std::span<const CommandMenu> CommandMenus() { return Menus; }

} // namespace vcat
