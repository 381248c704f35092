#include "frmVCAT.h"

#include "GuardedCall.h"
#include "ResourceImages.h"
#include "Texts.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace vcat {

namespace {

QAction *Item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

void Separator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

struct ToolButton {
    const char *key;
    const char *caption;      // design caption
    qint16 captionText;       // caption after load
    qint16 tipText;           // tooltip after load
    const char *image;
};

// Buttons 1, 2, 3, 5, 6, 8, 9 in order; separators follow buttons 3 and 6.
constexpr ToolButton ToolButtons[] = {
    {"Print", "打印", 28, 28, "print"},   {"Preview", "预览", 33, 27, "preview"},
    {"Export", "数据输出", 49, 29, "dout"}, {"Add", "增加", 31, 31, "add"},
    {"Del", "删除", 32, 32, "del"},       {"Help", "帮助", 50, 50, "help"},
    {"Exit", "退出", 30, 30, "exit"},
};

constexpr int DesignToolbarHeight = 570;

struct Image {
    const char *key;
    int bitmap;
};

constexpr Image Images[] = {{"print", 141}, {"preview", 140}, {"dout", 177}, {"add", 100},
                            {"del", 114},   {"help", 125},     {"exit", 118}};

} // namespace

void frmVCAT::BuildToolbar()
{
    for (const ToolButton &b : ToolButtons) {
        const QString key = QLatin1String(b.key);
        QAction *button = Toolbar1->addAction(QString::fromUtf8(b.caption));
        button->setObjectName(key);
        OnTriggered(button, [this, key] { Toolbar1_ButtonClick(key); });
        m_buttons.insert(key, button);
        m_captionButtons.append(button);
        if (key == QLatin1String("Export") || key == QLatin1String("Del"))
            Toolbar1->addSeparator();
    }
    PlaceToolbar();
}

void frmVCAT::OnTriggered(QAction *action, const std::function<void()> &command)
{
    connect(action, &QAction::triggered, this, [command] { RunGuarded(command); });
}

void frmVCAT::BuildMenus()
{
    mnuFile = m_menuBar->addMenu(QStringLiteral("文件(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    barSetup = Item(mnuFile, "barSetup", QStringLiteral("打印设置"));
    barPrint = Item(mnuFile, "barPrint", QStringLiteral("打印"), QKeySequence(Qt::CTRL | Qt::Key_P));
    barPreview = Item(mnuFile, "barPreview", QStringLiteral("打印预览"));
    barDout = Item(mnuFile, "barDout", QStringLiteral("数据输出"));
    Separator(mnuFile, "Sep1");
    barExit = Item(mnuFile, "barExit", QStringLiteral("退出"));

    mnuEdit = m_menuBar->addMenu(QStringLiteral("编辑(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    barAdd = Item(mnuEdit, "barAdd", QStringLiteral("增加"), QKeySequence(Qt::CTRL | Qt::Key_I));
    barDel = Item(mnuEdit, "barDel", QStringLiteral("删除"), QKeySequence(Qt::CTRL | Qt::Key_D));

    mnuTool = m_menuBar->addMenu(QStringLiteral("工具(&T)"));
    mnuTool->setObjectName(QStringLiteral("mnuTool"));
    barCalc = Item(mnuTool, "barCalc", QStringLiteral("计算器"), QKeySequence(Qt::Key_F9));
    barCale = Item(mnuTool, "barCale", QStringLiteral("会计日历"), QKeySequence(Qt::Key_F7));

    OnTriggered(barSetup, [this] { SetupPage(); });
    OnTriggered(barPrint, [this] { Toolbar1_ButtonClick(QStringLiteral("Print")); });
    OnTriggered(barPreview, [this] { Toolbar1_ButtonClick(QStringLiteral("Preview")); });
    OnTriggered(barDout, [this] { Toolbar1_ButtonClick(QStringLiteral("Export")); });
    OnTriggered(barExit, [this] { close(); });
    OnTriggered(barAdd, [this] { AddCategory(); });
    OnTriggered(barDel, [this] { DeleteCategory(); });
    OnTriggered(barCalc, [this] { ShowCalculator(); });
    OnTriggered(barCale, [this] { ShowCalendar(); });
}

// mnuRight never shows in the menu bar; it is only the popup.
void frmVCAT::BuildContextMenu()
{
    mnuRight = new QMenu(QStringLiteral("右键菜单"), this);
    mnuRight->setObjectName(QStringLiteral("mnuRight"));
    rightPrint = Item(mnuRight, "rightPrint", QStringLiteral("打印         Ctrl+P"));
    rightPreview = Item(mnuRight, "rightPreview", QStringLiteral("打印预览"));
    rightDout = Item(mnuRight, "rightDout", QStringLiteral("数据输出"));
    Separator(mnuRight, "Sep4");
    rightAdd = Item(mnuRight, "rightAdd", QStringLiteral("增加         Ctrl+I"));
    rightDel = Item(mnuRight, "rightDel", QStringLiteral("删除         Ctrl+D"));
    Separator(mnuRight, "Sep3");
    rightCalc = Item(mnuRight, "rightCalc", QStringLiteral("计算器"));
    rightCale = Item(mnuRight, "rightCale", QStringLiteral("会计日历"));
    Separator(mnuRight, "rightLine4");
    rightHelp = Item(mnuRight, "rightHelp", QStringLiteral("帮助         F1"));
    rightExit = Item(mnuRight, "rightExit", QStringLiteral("退出"));

    OnTriggered(rightPrint, [this] { Toolbar1_ButtonClick(QStringLiteral("Print")); });
    OnTriggered(rightPreview, [this] { Toolbar1_ButtonClick(QStringLiteral("Preview")); });
    OnTriggered(rightDout, [this] { Toolbar1_ButtonClick(QStringLiteral("Export")); });
    OnTriggered(rightAdd, [this] { AddCategory(); });
    OnTriggered(rightDel, [this] { DeleteCategory(); });
    OnTriggered(rightCalc, [this] { ShowCalculator(); });
    OnTriggered(rightCale, [this] { ShowCalendar(); });
    OnTriggered(rightHelp, [this] { ShowHelp(); });
    OnTriggered(rightExit, [this] { close(); });
}

void frmVCAT::LoadMenuCaptions()
{
    const QList<QPair<QAction *, qint16>> captions = {
        {mnuFile->menuAction(), 22}, {barPreview, 27}, {barPrint, 28}, {barDout, 29},
        {barExit, 30}, {mnuEdit->menuAction(), 23}, {barAdd, 31}, {barDel, 32},
        {mnuTool->menuAction(), 24}, {barCalc, 34}, {barCale, 35}, {rightPrint, 28},
        {rightPreview, 27}, {rightDout, 29}, {rightAdd, 31}, {rightDel, 32},
        {rightCalc, 34}, {rightCale, 35}, {rightHelp, 50}, {rightExit, 30},
    };
    for (const auto &[action, id] : captions)
        action->setText(LoadText(id));
}

void frmVCAT::LoadToolbarTexts()
{
    for (const ToolButton &b : ToolButtons) {
        QAction *button = Button(QLatin1String(b.key));
        button->setToolTip(LoadText(b.tipText));
        button->setText(LoadText(b.captionText));
    }
    PlaceToolbar();
}

void frmVCAT::LoadImages()
{
    ImageList1.clear();
    for (const Image &image : Images)
        ImageList1.append({QLatin1String(image.key), ResourceBitmapIcon(image.bitmap)});
    for (const ToolButton &b : ToolButtons) {
        for (const auto &[key, icon] : ImageList1) {
            if (key == QLatin1String(b.image))
                Button(QLatin1String(b.key))->setIcon(icon);
        }
    }
    // The window is laid out for a toolbar of 570 twips; it follows the one the texts gave.
    PlaceToolbar();
    FollowToolbar(DesignToolbarHeight);
}

// Texts of the captions that load gives, in button order, for the toolbar toggle.
QList<qint16> frmVCAT::ToolbarCaptionTexts()
{
    QList<qint16> ids;
    for (const ToolButton &b : ToolButtons)
        ids.append(b.captionText);
    return ids;
}

} // namespace vcat
