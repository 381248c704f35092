#include "frmVCAT.h"

#include "EditGrid.h"
#include "EditorCommands.h"
#include "GuardedCall.h"
#include "ResourceImages.h"
#include "Texts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include <utility>

namespace vcat {

namespace {

constexpr int DesignToolbarHeight = 570;

struct Image {
    const char *key;
    int bitmap;
};

constexpr Image Images[] = {{"print", 141}, {"preview", 140}, {"dout", 177}, {"add", 100},
                            {"del", 114},   {"help", 125},     {"exit", 118}};

// A menu item's text: the caption with its access letter. Qt would name the arrows of a
// shortcut in words (上方向); the item shows them as the tooltips and the help do.
QString MenuText(const Command &command, const QString &caption)
{
    QString text = caption;
    if (command.access)
        text += QStringLiteral("(&%1)").arg(QLatin1Char(command.access));
    const int key = QKeyCombination::fromCombined(command.shortcut).key();
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        text += QLatin1Char('\t') + KeyText(command.shortcut);
    return text;
}

const Command *CommandOf(const QString &name)
{
    for (const Command &command : Commands()) {
        if (QLatin1String(command.name) == name)
            return &command;
    }
    return nullptr;
}

} // namespace

// Toolbar, menu bar and popup, all from the command table: one action per command, placed on
// every surface that offers it; every action goes to the one dispatch.
void frmVCAT::BuildCommands()
{
    for (const CommandMenu &menu : CommandMenus()) {
        QMenu *m = m_menuBar->addMenu(QString::fromUtf8(menu.caption));
        m->setObjectName(QLatin1String(menu.name));
        m_menus.insert(QLatin1String(menu.name), m);
    }
    // mnuRight never shows in the menu bar; it is only the popup.
    mnuRight = new QMenu(QStringLiteral("右键菜单"), this);
    mnuRight->setObjectName(QStringLiteral("mnuRight"));
    m_menus.insert(QStringLiteral("mnuRight"), mnuRight);

    for (const Command &command : Commands())
        m_actions.insert(QLatin1String(command.name), NewCommandAction(command));
    for (const CommandItem &item : CommandItems())
        PlaceCommandItem(item);
    PlaceToolbar();

    // The order buttons run the Edit menu's moves; the grid keeps Tab for its cells, so the
    // keyboard reaches them by the moves' keys, and the focus stays in the grid.
    connect(cmdUp, &QPushButton::clicked, this, [this] { RunGuarded([this] { cmdUp_Click(); }); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { RunGuarded([this] { cmdDown_Click(); }); });
    for (const auto &[button, name] : {std::pair{cmdUp, "barUp"}, std::pair{cmdDown, "barDown"}}) {
        const Command &move = *CommandOf(QLatin1String(name));
        button->setToolTip(TipWithKey(QString::fromUtf8(move.caption), move.shortcut));
    }
}

QAction *frmVCAT::NewCommandAction(const Command &command)
{
    auto *action = new QAction(MenuText(command, QString::fromUtf8(command.caption)), this);
    action->setObjectName(QLatin1String(command.name));
    action->setData(QLatin1String(command.command));
    if (command.shortcut)
        action->setShortcut(QKeySequence(QKeyCombination::fromCombined(command.shortcut)));
    // The images are the toolbar's; the menus draw none. The shortcuts are the menu bar's: the
    // context menu lists its items bare, whatever the desktop's habit.
    action->setIconVisibleInMenu(false);
    action->setShortcutVisibleInContextMenu(false);
    connect(action, &QAction::triggered, this, [this, action] { RunGuarded([this, action] { RunCommand(action); }); });
    return action;
}

void frmVCAT::PlaceCommandItem(const CommandItem &item)
{
    QWidget *surface = item.surface == CommandSurface::Toolbar ? static_cast<QWidget *>(Toolbar1) : mnuRight;
    for (const CommandMenu &menu : CommandMenus()) {
        if (menu.surface == item.surface)
            surface = m_menus.value(QLatin1String(menu.name));
    }
    if (item.command) {
        surface->addAction(m_actions.value(QLatin1String(item.command)));
        return;
    }
    auto *separator = new QAction(surface);
    separator->setSeparator(true);
    separator->setObjectName(QLatin1String(item.name));
    surface->addAction(separator);
}

QAction *frmVCAT::CommandAction(const QString &name) const
{
    const CommandItem *item = FindCommandItem(name);
    return item ? m_actions.value(QLatin1String(item->command)) : nullptr;
}

void frmVCAT::RunCommand(QAction *action) { Dispatch(action->data().toString()); }

void frmVCAT::Dispatch(const QString &command)
{
    using Run = void (frmVCAT::*)();
    static const QHash<QString, Run> commands = {
        {QStringLiteral("Print"), &frmVCAT::PrintJob},
        {QStringLiteral("Preview"), &frmVCAT::PreviewJob},
        {QStringLiteral("Export"), &frmVCAT::ExportData},
        {QStringLiteral("Add"), &frmVCAT::AddCategory},
        {QStringLiteral("Del"), &frmVCAT::DeleteCategory},
        {QStringLiteral("Help"), &frmVCAT::ShowHelp},
        {QStringLiteral("Exit"), &frmVCAT::CloseWindow},
        {QLatin1String(CommandKey::Setup), &frmVCAT::SetupPage},
        {QLatin1String(CommandKey::Calculator), &frmVCAT::ShowCalculator},
        {QLatin1String(CommandKey::Calendar), &frmVCAT::ShowCalendar},
        {QLatin1String(CommandKey::MoveUp), &frmVCAT::barUp_Click},
        {QLatin1String(CommandKey::MoveDown), &frmVCAT::barDown_Click},
        {QLatin1String(CommandKey::Undo), &frmVCAT::UndoLastChange},
    };
    const Run run = commands.value(command);
    if (!run)
        return;
    emit Dispatched(command);
    (this->*run)();
}

// Captions and tooltips after load, from the text table: the menus show an action's text, the
// toolbar its icon text. Commands with text 0 keep their design caption.
void frmVCAT::LoadCaptions()
{
    for (const CommandMenu &menu : CommandMenus())
        m_menus.value(QLatin1String(menu.name))->setTitle(LoadText(menu.text));
    for (const Command &command : Commands()) {
        QAction *action = m_actions.value(QLatin1String(command.name));
        if (command.text)
            action->setText(MenuText(command, LoadText(command.text)));
        if (command.tip)
            action->setToolTip(TipWithKey(LoadText(command.tip), command.shortcut ? command.shortcut : command.tipKey));
        if (command.buttonText)
            action->setIconText(LoadText(command.buttonText));
    }
    PlaceToolbar();
}

void frmVCAT::LoadImages()
{
    ImageList1.clear();
    for (const Image &image : Images)
        ImageList1.append({QLatin1String(image.key), ResourceBitmapIcon(image.bitmap)});
    for (const Command &command : Commands()) {
        if (!command.image)
            continue;
        for (const auto &[key, icon] : ImageList1) {
            if (key == QLatin1String(command.image))
                m_actions.value(QLatin1String(command.name))->setIcon(icon);
        }
    }
    // The window is laid out for a toolbar of 570 twips; it follows the one the texts gave.
    PlaceToolbar();
    FollowToolbar(DesignToolbarHeight);
}

} // namespace vcat
