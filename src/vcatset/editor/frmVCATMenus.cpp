#include "frmVCAT.h"

#include "EditGrid.h"
#include "EditorCommands.h"
#include "GuardedCall.h"
#include "ResourceImages.h"
#include "Texts.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>

namespace vcat {

namespace {

constexpr int DesignToolbarHeight = 570;

struct Image {
    const char *key;
    int bitmap;
};

constexpr Image Images[] = {{"print", 141}, {"preview", 140}, {"dout", 177}, {"add", 100},
                            {"del", 114},   {"help", 125},     {"exit", 118}};

} // namespace

// Toolbar, menu bar and popup, all from the command table; every item goes to the one dispatch.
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

    for (const CommandItem &item : CommandItems()) {
        QAction *action = AddCommandItem(item);
        if (!item.command)
            continue;
        const QString command = QLatin1String(item.command);
        connect(action, &QAction::triggered, this, [this, command] {
            RunGuarded([this, &command] { Dispatch(command); });
        });
        m_items.insert(action->objectName(), action);
        if (item.surface == CommandSurface::Toolbar) {
            m_buttons.insert(command, action);
            m_captionButtons.append(action);
        }
    }
    PlaceToolbar();

    // The order buttons are commands too, but not of the table: they never leave the frame.
    connect(cmdUp, &QPushButton::clicked, this, [this] { RunGuarded([this] { cmdUp_Click(); }); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { RunGuarded([this] { cmdDown_Click(); }); });
    // The grid keeps Tab for its cells, so the keyboard reaches the buttons by their keys; the
    // focus stays in the grid, and the key again moves the same category on.
    const auto orderKey = [this](QPushButton *button, Qt::Key key, const QString &tip, void (frmVCAT::*click)()) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        connect(shortcut, &QShortcut::activated, this, [this, click] {
            // Typed in an open cell editor the key moves nothing and leaves the edit open.
            if (grdDisMod->EditState() == 0)
                RunGuarded([this, click] { (this->*click)(); });
        });
        button->setToolTip(tip);
    };
    orderKey(cmdUp, Qt::Key_Up, QStringLiteral("上移（Ctrl+↑）"), &frmVCAT::cmdUp_Click);
    orderKey(cmdDown, Qt::Key_Down, QStringLiteral("下移（Ctrl+↓）"), &frmVCAT::cmdDown_Click);
}

QAction *frmVCAT::AddCommandItem(const CommandItem &item)
{
    QAction *action = nullptr;
    if (item.surface == CommandSurface::Toolbar) {
        action = item.command ? Toolbar1->addAction(QString::fromUtf8(item.caption)) : Toolbar1->addSeparator();
    } else {
        QMenu *menu = item.surface == CommandSurface::Context ? mnuRight
                      : item.surface == CommandSurface::FileMenu ? m_menus.value(QStringLiteral("mnuFile"))
                      : item.surface == CommandSurface::EditMenu ? m_menus.value(QStringLiteral("mnuEdit"))
                                                                 : m_menus.value(QStringLiteral("mnuTool"));
        action = item.command ? menu->addAction(QString::fromUtf8(item.caption)) : menu->addSeparator();
    }
    action->setObjectName(QLatin1String(item.name));
    if (item.shortcut)
        action->setShortcut(QKeySequence(QKeyCombination::fromCombined(item.shortcut)));
    return action;
}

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
    };
    const Run run = commands.value(command);
    if (!run)
        return;
    emit Dispatched(command);
    (this->*run)();
}

// Captions and tooltips after load, from the text table; items with text 0 keep their design
// caption, separators have none.
void frmVCAT::LoadCaptions()
{
    for (const CommandMenu &menu : CommandMenus())
        m_menus.value(QLatin1String(menu.name))->setTitle(LoadText(menu.text));
    for (const CommandItem &item : CommandItems()) {
        QAction *action = m_items.value(QLatin1String(item.name));
        if (!action)
            continue;
        if (item.tip)
            action->setToolTip(LoadText(item.tip));
        if (item.text)
            action->setText(LoadText(item.text));
    }
    PlaceToolbar();
}

void frmVCAT::LoadImages()
{
    ImageList1.clear();
    for (const Image &image : Images)
        ImageList1.append({QLatin1String(image.key), ResourceBitmapIcon(image.bitmap)});
    for (const CommandItem &item : CommandItems()) {
        if (!item.image)
            continue;
        for (const auto &[key, icon] : ImageList1) {
            if (key == QLatin1String(item.image))
                m_items.value(QLatin1String(item.name))->setIcon(icon);
        }
    }
    // The window is laid out for a toolbar of 570 twips; it follows the one the texts gave.
    PlaceToolbar();
    FollowToolbar(DesignToolbarHeight);
}

} // namespace vcat
