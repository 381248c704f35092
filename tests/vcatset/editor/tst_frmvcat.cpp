/*
 * Tests the category editor window (frmVCAT) through Qt Test. init() gives every test a fresh
 * fixture, Open() stores categories in it and then builds the window, and cleanup() drops the spy,
 * the window and the fixture in that order. Commands are watched through a QSignalSpy on the
 * window's Dispatched signal and read back as keys, in order. Real modal windows that a command
 * opens are closed by the ModalDriver. The Shown() and Switched() helpers turn menus and the
 * toolbar into strings, so data-driven tests can compare what the user sees in each window state.
 */
#include "DataError.h"
#include "EditGrid.h"
#include "EditorFixture.h"
#include "frmVCAT.h"
#include "HelpWindow.h"
#include "ModalDriver.h"
#include "RecordingDatabase.h"
#include "ScreenScale.h"
#include "Twips.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace vcat;
using namespace vcat::test;

namespace {

// The default categories for Open(). 记 has an empty QVariant as its type, which makes it the
// untyped category. gridListsCategoriesInDisplayOrder expects 记, 收, 付, which matches the ascending
// last values 10, 20, 30.
const QList<StoredCategory> ThreeCategories = {
    {1, QStringLiteral("收"), QStringLiteral("收款凭证"), 1, 20},
    {2, QStringLiteral("记"), QStringLiteral("记账凭证"), QVariant(), 10},
    {3, QStringLiteral("付"), QStringLiteral("付款凭证"), 2, 30},
};

// Counts the key releases that reach a widget.
class ReleaseCounter : public QObject {
public:
    // How many F1 releases the filtered widget has received.
    int f1 = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
            ++f1;
        // Returning false lets every event go on to the widget, so installing the counter changes
        // nothing it observes.
        return false;
    }
};

// QMenu keeps how it draws an item to itself; this reaches it for a menu of the window.
struct MenuView : QMenu {
    using QMenu::initStyleOption;
};

// What a menu shows, item by item as drawn: its caption, the shortcut it displays after a tab,
// " (off)" when greyed, " (image)" when it draws an image; "--" for a separator.
QStringList Shown(const QMenu *menu)
{
    QStringList items;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            items << QStringLiteral("--");
            continue;
        }
        // initStyleOption is protected in QMenu. The using-declaration keeps it a member of QMenu,
        // so &MenuView::initStyleOption can be applied through ->* to any QMenu. That fills option
        // exactly as the menu would draw the item, including the tab and the shortcut text.
        QStyleOptionMenuItem option;
        (menu->*(&MenuView::initStyleOption))(&option, a);
        // A disabled item lacks State_Enabled. For example, a greyed 删除(&D) with shortcut Ctrl+D
        // becomes "删除(&D)\tCtrl+D (off)".
        items << option.text + ((option.state & QStyle::State_Enabled) ? "" : " (off)")
                     + (option.icon.isNull() ? "" : " (image)");
    }
    return items;
}

// What the toolbar shows, button by button: caption / tooltip, " (off)" when greyed,
// " (no image)" when it has none; "--" for a separator.
QStringList Shown(const QToolBar *toolbar)
{
    QStringList items;
    for (QAction *a : toolbar->actions()) {
        if (a->isSeparator()) {
            items << QStringLiteral("--");
            continue;
        }
        // The toolbar makes one QToolButton per action, so the button's enabled state and icon are
        // read rather than the action's.
        const auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(a));
        // In icon-only style the caption is dropped, so a button reads " / tooltip".
        // twoTogglesRestoreTheWindow relies on this after the first toggle.
        const QString caption = button->toolButtonStyle() == Qt::ToolButtonIconOnly ? QString() : button->text();
        items << caption + " / " + button->toolTip() + (button->isEnabled() ? "" : " (off)")
                     + (button->icon().isNull() ? " (no image)" : "");
    }
    return items;
}

// Items marked "*" need a stored category: they show " (off)" without one.
QStringList Switched(const QStringList &items, bool on)
{
    // Example: "删除 / 删除（Ctrl+D）*" becomes "删除 / 删除（Ctrl+D）" when on, and "删除 / 删除（Ctrl+D） (off)"
    // when off. Items without the star pass through unchanged.
    QStringList shown;
    for (QString item : items) {
        if (item.endsWith(QLatin1Char('*'))) {
            item.chop(1);
            if (!on)
                item += QStringLiteral(" (off)");
        }
        shown << item;
    }
    return shown;
}

} // namespace

// Each private slot below is one test, and a slot ending in _data supplies the rows for the slot
// of the same name.
class TestFrmVCAT : public QObject {
    Q_OBJECT

private:
    // Replaced in init() before every test and released last in cleanup().
    std::unique_ptr<EditorFixture> m_fixture;
    // Null until Open() builds the window. The "deleted" row of closing() also resets it.
    std::unique_ptr<frmVCAT> m_form;
    // Records every Dispatched emission from the current window. It is created after construction,
    // so anything emitted while loading is not recorded.
    std::unique_ptr<QSignalSpy> m_dispatched;

    // Storing comes first because the constructor loads the categories from the fixture. A test
    // that needs other data, such as ledger usage or account codes, has to set it before calling
    // this.
    frmVCAT &Open(const QList<StoredCategory> &categories = ThreeCategories)
    {
        m_fixture->Store(categories);
        m_form = std::make_unique<frmVCAT>();
        // The window is handed to the ModalDriver before any command runs in it.
        m_modals.Spare(m_form.get());
        m_dispatched = std::make_unique<QSignalSpy>(m_form.get(), &frmVCAT::Dispatched);
        return *m_form;
    }

    // The commands the one dispatch ran, by key, in order.
    QStringList Dispatched() const
    {
        QStringList keys;
        // The first argument of each emission is the command key, for example "Print". An empty
        // list means nothing was dispatched.
        for (const QList<QVariant> &call : *m_dispatched)
            keys << call.at(0).toString();
        return keys;
    }

    // Needed before sending keys or clicks, since shortcuts, the menu bar and popups only react in
    // an active window.
    void ShowActive()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    // findChild searches all descendants by object name, so nested widgets such as the buttons
    // inside Frame1 are found too.
    template <typename T> T *Find(const char *name) const
    {
        return m_form->findChild<T *>(QLatin1String(name));
    }
    // Looks commands up through the window by name, for example "rightHelp" or "barExit".
    QAction *Action(const char *name) const { return m_form->CommandAction(QLatin1String(name)); }
    EditGrid *Grid() const { return Find<EditGrid>("grdDisMod"); }
    QToolBar *Toolbar() const { return Find<QToolBar>("Toolbar1"); }

    // Commands open their real modal windows (calculator, calendar, print dialog); any that a
    // dispatch leaves open is closed so the test sees the dispatch and goes on.
    ModalDriver m_modals{ModalDriver::Others::Close};

private slots:
    // A fresh fixture per test keeps stored categories, shown messages and ledger usage from
    // leaking between tests and data rows.
    void init() { m_fixture = std::make_unique<EditorFixture>(); }

    void cleanup()
    {
        // The spy goes before the window it watches, and the window goes before the fixture it
        // loaded from.
        m_dispatched.reset();
        m_form.reset();
        m_fixture.reset();
    }

    void captionsAfterLoad()
    {
        Open();
        // The toolbar's and the menus' captions are surfacesShowTheirItems'.
        QCOMPARE(m_form->windowTitle(), QStringLiteral("凭证类别"));
        QCOMPARE(Find<QLabel>("lblUseMsg")->text(), QStringLiteral("已使用"));
        // The order buttons show images rather than text, so the image is the only check made on
        // them.
        QVERIFY(!Find<QPushButton>("cmdUp")->icon().isNull());
        QVERIFY(!Find<QPushButton>("cmdDown")->icon().isNull());
        // A normal load shows no message box.
        QVERIFY(m_fixture->messages->shown.isEmpty());
    }

    void windowIsFixedAndLaidOutInTwips()
    {
        Open();
        ShowActive();
        QWidget *client = Find<QWidget>("clientArea");
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QVERIFY(!(m_form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!m_form->windowIcon().isNull());
        // What a user sees: the frame inside the window, the grid and the order buttons inside
        // the frame side by side, up above down, nothing cut off.
        QWidget *frame = Find<QWidget>("Frame1");
        QWidget *up = Find<QPushButton>("cmdUp");
        QWidget *down = Find<QPushButton>("cmdDown");
        // The frame's geometry is taken into the client area's coordinates, so the containment
        // check compares like with like.
        const QRect frameInClient(frame->mapTo(client, QPoint()), frame->size());
        QVERIFY(client->rect().contains(frameInClient));
        // Each widget's geometry is read in its parent's coordinates and compared with
        // frame->rect().
        for (QWidget *w : {static_cast<QWidget *>(Grid()), up, down})
            QVERIFY2(frame->rect().contains(w->geometry()), qPrintable(w->objectName()));
        // Strictly less, so the grid and the buttons neither touch nor overlap.
        QVERIFY(Grid()->geometry().right() < up->geometry().left());
        QVERIFY(up->geometry().bottom() < down->geometry().top());
        // The print grid exists but is never shown in the window.
        QVERIFY(!Find<QWidget>("grdPrint")->isVisibleTo(m_form.get()));
    }

    // Every surface as the user sees it, in each state the enabling pass knows: captions,
    // shortcuts shown, order, separators, images and greyed items.
    void surfacesShowTheirItems_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QStringList>("shown");
        // A trailing "*" marks an item that needs a stored category. Switched() turns it into
        // plain text or " (off)" for each state.
        const QList<QPair<QString, QStringList>> surfaces = {
            // The tooltips name the key that runs the button's command.
            {"Toolbar1", {"打印 / 打印（Ctrl+P）*", "预览 / 打印预览*", "输出 / 数据输出*", "--", "增加 / 增加（Ctrl+I）",
                          "删除 / 删除（Ctrl+D）*", "--", "帮助 / 帮助（F1）", "退出 / 退出"}},
            {"menuBar", {"文件(&F)", "编辑(&E)", "工具(&T)"}},
            {"mnuFile", {"打印设置(&U)", "打印(&P)\tCtrl+P*", "打印预览(&V)*", "数据输出(&O)*", "--", "退出(&X)"}},
            {"mnuEdit", {"增加(&A)\tCtrl+I", "删除(&D)\tCtrl+D*", "--", "上移(&U)\tCtrl+↑*", "下移(&N)\tCtrl+↓*"}},
            {"mnuTool", {"计算器(&C)\tF9", "会计日历(&L)\tF7"}},
            // No shortcuts here, and its add needs a category, unlike the toolbar's and the menu's.
            {"mnuRight", {"打印(&P)*", "打印预览(&V)*", "数据输出(&O)*", "--", "增加(&A)*", "删除(&D)*", "--", "计算器(&C)",
                          "会计日历(&L)", "--", "帮助(&H)", "退出(&X)"}},
            {"order buttons", {"cmdUp*", "cmdDown*"}},
        };
        // The flag says whether categories exist in that state. The last state is false because
        // deleting the only category empties the table.
        const QList<QPair<QString, bool>> states = {
            {"empty table", false},
            {"categories", true},
            {"adding to an empty table", false},
            {"adding after categories", true},
            {"a cell being edited", true},
            {"last category deleted", false},
        };
        // Every state is crossed with every surface, giving 6 × 7 = 42 rows.
        for (const auto &[state, on] : states) {
            for (const auto &[surface, items] : surfaces) {
                // For example, "a cell being edited" is on, so the star is simply dropped from
                // each starred item.
                QStringList shown = Switched(items, on);
                // Undo follows the changes the window stored, not the rows: only the delete is one.
                if (surface == "mnuEdit")
                    shown.prepend(state == "last category deleted" ? "撤销(&Z)\tCtrl+Z" : "撤销(&Z)\tCtrl+Z (off)");
                // The row name carries both parts, such as "surfaces: categories, mnuEdit", so a
                // failure names its state and surface.
                QTest::addRow("surfaces: %s, %s", qPrintable(state), qPrintable(surface)) << state << surface << shown;
            }
        }
    }

    void surfacesShowTheirItems()
    {
        QFETCH(QString, state);
        QFETCH(QString, surface);
        QFETCH(QStringList, shown);
        // Both "empty" states start with no stored categories. Adding to an empty table still
        // leaves nothing stored, so starred items stay off.
        const bool empty = state == "empty table" || state == "adding to an empty table";
        // The delete state starts with one category (收 from ThreeCategories.mid(0, 1)), so the
        // single delete empties the table.
        Open(empty ? QList<StoredCategory>{} : state == "last category deleted" ? ThreeCategories.mid(0, 1) : ThreeCategories);
        ShowActive();
        if (state.startsWith("adding")) {
            // Add moves the current row onto the grid's new-row position without storing anything.
            m_form->Toolbar1_ButtonClick(QStringLiteral("Add"));
            QCOMPARE(Grid()->Row(), Grid()->NewRowIndex());
        } else if (state == "a cell being edited") {
            // Opens the editor on the current cell. EditState() reports 1 while an editor is open.
            Grid()->edit(Grid()->currentIndex());
            QCOMPARE(Grid()->EditState(), 1);
        } else if (state == "last category deleted") {
            // The queued Yes answers the delete confirmation. The remaining single row is the
            // header.
            m_fixture->messages->answers = {MsgAnswer::Yes};
            m_form->Toolbar1_ButtonClick(QStringLiteral("Del"));
            QCOMPARE(Grid()->Rows(), 1);
        }

        QStringList seen;
        if (surface == "Toolbar1") {
            seen = Shown(Toolbar());
        } else if (surface == "menuBar") {
            for (const QAction *top : Find<QMenuBar>("menuBar")->actions())
                seen << top->text();
        } else if (surface == "order buttons") {
            // The order buttons are plain push buttons, so only their enabled state is shown.
            for (const char *name : {"cmdUp", "cmdDown"})
                seen << QLatin1String(name) + (Find<QPushButton>(name)->isEnabled() ? "" : " (off)");
        } else {
            // Opened the way the user opens it: a top menu from the menu bar, the context menu
            // by a right release on the frame.
            QMenu *menu = m_form->findChild<QMenu *>(surface);
            QVERIFY(menu);
            // The context menu opens on a right click inside Frame1 at (2, 60).
            // rightReleasePopsUpTheContextMenu checks that this point pops it.
            if (surface == "mnuRight")
                QTest::mouseClick(Find<QWidget>("Frame1"), Qt::RightButton, Qt::NoModifier, QPoint(2, 60));
            else
                Find<QMenuBar>("menuBar")->setActiveAction(menu->menuAction());
            // The popup appears through the event loop, so the check waits for it rather than
            // testing once.
            QTRY_VERIFY(menu->isVisible());
            seen = Shown(menu);
            // The popup is closed so it does not stay on screen after this row.
            menu->hide();
        }
        QCOMPARE(seen, shown);
        // The only message allowed is the delete's confirmation in the "last category deleted"
        // state.
        QVERIFY(m_fixture->messages->shown.size() == (state == "last category deleted" ? 1 : 0));
    }

    void shortcutsRunOnlyEnabledCommands_data()
    {
        QTest::addColumn<bool>("withCategories");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QStringList>("commands");
        // These rows pair a key with whether categories exist. A disabled command's shortcut must
        // dispatch nothing, while Ctrl+I, F9 and F7 run regardless.
        QTest::newRow("Ctrl+P: prints with categories") << true << QKeySequence(Qt::CTRL | Qt::Key_P) << QStringList{"Print"};
        QTest::newRow("Ctrl+P: nothing while barPrint is off") << false << QKeySequence(Qt::CTRL | Qt::Key_P) << QStringList{};
        QTest::newRow("Ctrl+I: adds even with an empty table") << false << QKeySequence(Qt::CTRL | Qt::Key_I) << QStringList{"Add"};
        QTest::newRow("Ctrl+D: deletes with categories") << true << QKeySequence(Qt::CTRL | Qt::Key_D) << QStringList{"Del"};
        QTest::newRow("Ctrl+D: nothing while barDel is off") << false << QKeySequence(Qt::CTRL | Qt::Key_D) << QStringList{};
        QTest::newRow("F9: the calculator") << false << QKeySequence(Qt::Key_F9) << QStringList{"Calc"};
        QTest::newRow("F7: the calendar") << true << QKeySequence(Qt::Key_F7) << QStringList{"Cale"};
    }

    void shortcutsRunOnlyEnabledCommands()
    {
        QFETCH(bool, withCategories);
        QFETCH(QKeySequence, key);
        QFETCH(QStringList, commands);
        Open(withCategories ? ThreeCategories : QList<StoredCategory>{});
        ShowActive();
        // The key is sent to the grid, so the window's shortcuts must still fire while the grid
        // has focus.
        QTest::keySequence(Grid(), key);
        QCOMPARE(Dispatched(), commands);
    }

    void dispatchByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("commands");
        // The five toolbar keys dispatch themselves. Each is matched exactly against the string
        // passed to Toolbar1_ButtonClick.
        for (const char *key : {"Print", "Preview", "Export", "Add", "Del"})
            QTest::addRow("dispatch: %s", key) << key << QStringList{key};
        QTest::newRow("dispatch: keys are case-sensitive") << "print" << QStringList{};
        // Setup has a menu item (barSetup) but no toolbar button, so its key is not accepted here.
        QTest::newRow("dispatch: a command without a button is not a key") << "Setup" << QStringList{};
        // The trailing space makes the key different from "Print", so nothing is dispatched.
        QTest::newRow("dispatch: an unknown key does nothing") << "Print " << QStringList{};
    }

    void dispatchByKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, commands);
        Open();
        // Called directly, without showing the window, and with all three categories stored so
        // every button is enabled.
        m_form->Toolbar1_ButtonClick(key);
        QCOMPARE(Dispatched(), commands);
        // None of these keys may open the help window.
        QVERIFY(!Find<HelpWindow>("helpWindow"));
    }

    void menuItemsDoWhatTheirButtonDoes_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("commands");
        // Each command can be reached under three names: its toolbar key, its menu-bar item
        // (bar...) and its context-menu item (right...). Setup, Calc and Cale have fewer.
        for (const char *name : {"Print", "barPrint", "rightPrint"})
            QTest::addRow("same command: %s prints", name) << name << QStringList{"Print"};
        for (const char *name : {"Preview", "barPreview", "rightPreview"})
            QTest::addRow("same command: %s previews", name) << name << QStringList{"Preview"};
        for (const char *name : {"Export", "barDout", "rightDout"})
            QTest::addRow("same command: %s exports", name) << name << QStringList{"Export"};
        for (const char *name : {"Add", "barAdd", "rightAdd"})
            QTest::addRow("same command: %s adds", name) << name << QStringList{"Add"};
        for (const char *name : {"Del", "barDel", "rightDel"})
            QTest::addRow("same command: %s deletes", name) << name << QStringList{"Del"};
        QTest::newRow("same command: barSetup sets up the page") << "barSetup" << QStringList{"Setup"};
        for (const char *name : {"barCalc", "rightCalc"})
            QTest::addRow("same command: %s opens the calculator", name) << name << QStringList{"Calc"};
        for (const char *name : {"barCale", "rightCale"})
            QTest::addRow("same command: %s opens the calendar", name) << name << QStringList{"Cale"};
    }

    void menuItemsDoWhatTheirButtonDoes()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, commands);
        Open();
        QAction *action = m_form->CommandAction(item);
        QVERIFY(action);
        // All three categories are stored, so every item is enabled and the trigger reaches the
        // dispatch.
        action->trigger();
        QCOMPARE(Dispatched(), commands);
    }

    void twoTogglesRestoreTheWindow()
    {
        Open();
        ShowActive();
        QWidget *frame = Find<QWidget>("Frame1");
        QWidget *label = Find<QLabel>("Label1");
        const QSize size = m_form->size();
        const QRect frameAt = frame->geometry();
        const QPoint labelAt = label->pos();
        const int toolbarHeight = Toolbar()->height();
        // A point near the right end of the toolbar at half its height, meant to lie past the last
        // button, so the double click lands on the bar itself.
        const QPoint empty(Toolbar()->width() - 4, Toolbar()->height() / 2);

        // The first double click switches the buttons to images only, so each reads " / tooltip".
        QTest::mouseDClick(Toolbar(), Qt::LeftButton, Qt::NoModifier, empty);
        QCOMPARE(Shown(Toolbar()), (QStringList{" / 打印（Ctrl+P）", " / 打印预览", " / 数据输出", "--", " / 增加（Ctrl+I）",
                                                " / 删除（Ctrl+D）", "--", " / 帮助（F1）", " / 退出"}));
        // The window shrinks by exactly the amount the toolbar lost. For example, a toolbar going
        // from 50 to 30 pixels gives a change of -20, so the window, the frame and the label each
        // move up 20.
        const int change = Toolbar()->height() - toolbarHeight;
        QVERIFY(change < 0);
        // The window's resize may be applied later, so the check waits for it.
        QTRY_COMPARE(m_form->height(), size.height() + change);
        QCOMPARE(frame->y(), frameAt.y() + change);
        QCOMPARE(label->y(), labelAt.y() + change);

        // The second toggle brings the captions back, and every geometry must match its first
        // value exactly.
        QTest::mouseDClick(Toolbar(), Qt::LeftButton, Qt::NoModifier, empty);
        QCOMPARE(Shown(Toolbar()), (QStringList{"打印 / 打印（Ctrl+P）", "预览 / 打印预览", "输出 / 数据输出", "--",
                                                "增加 / 增加（Ctrl+I）", "删除 / 删除（Ctrl+D）", "--", "帮助 / 帮助（F1）",
                                                "退出 / 退出"}));
        QTRY_COMPARE(m_form->size(), size);
        QCOMPARE(frame->geometry(), frameAt);
        QCOMPARE(label->pos(), labelAt);
        QCOMPARE(Toolbar()->height(), toolbarHeight);
    }

    void rightReleasePopsUpTheContextMenu_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("pops");
        // A right release pops mnuRight on Frame1, on the client area and on the grid. A left
        // release pops nothing.
        QTest::newRow("popup: right release on Frame1 outside the grid") << "Frame1" << int(Qt::RightButton) << true;
        QTest::newRow("popup: right release on the window") << "clientArea" << int(Qt::RightButton) << true;
        QTest::newRow("popup: left release on Frame1 pops nothing") << "Frame1" << int(Qt::LeftButton) << false;
        QTest::newRow("popup: right release on the grid") << "grdDisMod" << int(Qt::RightButton) << true;
        QTest::newRow("popup: left release on the grid pops nothing") << "grdDisMod" << int(Qt::LeftButton) << false;
    }

    void rightReleasePopsUpTheContextMenu()
    {
        QFETCH(QString, where);
        QFETCH(int, button);
        QFETCH(bool, pops);
        Open();
        ShowActive();
        // An item view receives mouse events on its viewport, so the grid row clicks there and not
        // on the grid itself.
        QWidget *target = where == "grdDisMod" ? Grid()->viewport() : m_form->findChild<QWidget *>(where);
        QMenu *menu = Find<QMenu>("mnuRight");
        const QPoint at(2, 60);
        // mouseClick sends a press and then a release, so the popup that appears follows the
        // release.
        QTest::mouseClick(target, Qt::MouseButton(button), Qt::NoModifier, at);
        QCOMPARE(menu->isVisible(), pops);
        if (pops)
            QCOMPARE(menu->pos(), target->mapToGlobal(at));
        menu->hide();
    }

    // From the keyboard alone: Alt and the menu's letter open it, the item's letter runs it.
    void accessLettersRunTheirItems_data()
    {
        QTest::addColumn<char>("menu");
        QTest::addColumn<char>("item");
        QTest::addColumn<QStringList>("commands");
        // Each row is a menu-bar letter with Alt and then an item letter in the opened menu. For
        // example, Alt+E opens 编辑 and U runs 上移, dispatching "Up".
        QTest::newRow("access letters: Alt+F U sets up the page") << 'F' << 'U' << QStringList{"Setup"};
        QTest::newRow("access letters: Alt+F V previews") << 'F' << 'V' << QStringList{"Preview"};
        QTest::newRow("access letters: Alt+E A adds") << 'E' << 'A' << QStringList{"Add"};
        QTest::newRow("access letters: Alt+E D deletes") << 'E' << 'D' << QStringList{"Del"};
        QTest::newRow("access letters: Alt+E U moves up") << 'E' << 'U' << QStringList{"Up"};
        QTest::newRow("access letters: Alt+E N moves down") << 'E' << 'N' << QStringList{"Down"};
        QTest::newRow("access letters: Alt+T C opens the calculator") << 'T' << 'C' << QStringList{"Calc"};
        QTest::newRow("access letters: Alt+T L opens the calendar") << 'T' << 'L' << QStringList{"Cale"};
    }

    void accessLettersRunTheirItems()
    {
        QFETCH(char, menu);
        QFETCH(char, item);
        QFETCH(QStringList, commands);
        Open();
        ShowActive();
        Grid()->SetFocus();
        // Alt and the letter are sent to the focused grid, so the menu bar's access keys must work
        // from there.
        QTest::keyClick(Grid(), menu, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The item letter goes to the popup that is now open, not to the grid.
        QTest::keyClick(QApplication::activePopupWidget(), item);
        // Waits because the menu closes and dispatches through the event loop.
        QTRY_COMPARE(Dispatched(), commands);
    }

    // Every letter once per menu, so that a letter never has to be pressed twice.
    void accessLettersAreUniquePerMenu_data()
    {
        QTest::addColumn<QString>("menu");
        for (const char *menu : {"mnuFile", "mnuEdit", "mnuTool", "mnuRight"})
            QTest::addRow("access letters: %s", menu) << menu;
    }

    void accessLettersAreUniquePerMenu()
    {
        QFETCH(QString, menu);
        Open();
        QStringList letters;
        for (const QAction *a : m_form->findChild<QMenu *>(menu)->actions()) {
            if (a->isSeparator())
                continue;
            // Every item must carry an access letter written as "(&X)". For example, "打印预览(&V)"
            // captures "V". An item without one fails with its text in the message.
            const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\(&(\\w)\\)")).match(a->text());
            QVERIFY2(match.hasMatch(), qPrintable(a->text()));
            // A letter seen earlier in the same menu fails the row. mnuRight's P, V, O, A, D, C,
            // L, H and X are all distinct.
            QVERIFY2(!letters.contains(match.captured(1)), qPrintable(a->text()));
            letters << match.captured(1);
        }
    }

    // 编辑 → 上移 / 下移 and their keys move the current category as the order buttons do; typed
    // in an open cell editor they move nothing.
    void editMenuMovesTheCurrentCategory_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("cellOpen");
        QTest::addColumn<QStringList>("signs");
        // The grid starts as 记, 收, 付, and row 2 (收) is made current. Ctrl+Up swaps 收 with 记,
        // Ctrl+Down swaps it with 付, and with a cell editor open the order stays 记, 收, 付.
        QTest::newRow("move: Ctrl+Up") << QKeySequence(Qt::CTRL | Qt::Key_Up) << false << QStringList{"收", "记", "付"};
        QTest::newRow("move: Ctrl+Down") << QKeySequence(Qt::CTRL | Qt::Key_Down) << false << QStringList{"记", "付", "收"};
        QTest::newRow("move: Ctrl+Up in a cell editor") << QKeySequence(Qt::CTRL | Qt::Key_Up) << true
                                                        << QStringList{"记", "收", "付"};
    }

    void editMenuMovesTheCurrentCategory()
    {
        QFETCH(QKeySequence, key);
        QFETCH(bool, cellOpen);
        QFETCH(QStringList, signs);
        Open();
        ShowActive();
        Grid()->SetFocus();
        // Row 2 is 收, and column 1 is the sign column, whose text is compared afterwards.
        Grid()->SetRow(2);
        Grid()->SetCol(1);
        if (cellOpen) {
            Grid()->edit(Grid()->currentIndex());
            QCOMPARE(Grid()->EditState(), 1);
        }
        // The key goes to whichever widget has focus, which is the cell editor when a cell is
        // open, so the test covers the editor swallowing the move.
        QTest::keySequence(QApplication::focusWidget(), key);
        QStringList shown;
        // Row 0 is the header, so only rows 1 and up are collected.
        for (int r = 1; r < Grid()->Rows(); ++r)
            shown << Grid()->TextMatrix(r, 1);
        QCOMPARE(shown, signs);
        // Moving closes no editor, and an editor that was open stays open.
        QCOMPARE(Grid()->EditState(), cellOpen ? 1 : 0);
    }

    // The red 已使用 sits in the middle of its outline with room to spare, at every scale the
    // suite runs at, and the marker stays on the toolbar.
    void inUseMarkerTextInsideItsFrame()
    {
        // The geometry below depends on the screen scale the suite is running at.
        QVERIFY(ScreenAtExpectedScale());
        // 记 is the first row and current after loading, so marking it as used shows the marker.
        m_fixture->ledger->usage.insert(QStringLiteral("记"), QStringLiteral("已有凭证"));
        Open();
        ShowActive();
        QWidget *marker = Find<QWidget>("Picture1");
        QVERIFY(marker->isVisible());
        QWidget *shape = Find<QWidget>("Shape2");
        auto *label = Find<QLabel>("lblUseMsg");
        // The marker lies within the toolbar's rectangle, and the outline lies within the marker.
        QVERIFY(Toolbar()->rect().contains(marker->geometry()));
        QVERIFY(marker->rect().contains(shape->geometry()));
        // Where QLabel draws its centred line, in the marker's coordinates (the label and the
        // outline are both the marker's).
        const QFontMetrics metrics(label->font());
        // The size of the label's text as one line in the label's font.
        const QSize line(metrics.horizontalAdvance(label->text()), metrics.height());
        // The text rectangle is centred in the label's rectangle and then moved by the label's
        // position into the marker's coordinates, where the outline's geometry is also given.
        const QRect text =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, line, label->rect()).translated(label->pos());
        // Inside the 1-pixel outline with at least a pixel between.
        const QRect clear = shape->geometry().adjusted(2, 2, -2, -2);
        QVERIFY2(clear.contains(text), qPrintable(QStringLiteral("text %1,%2 %3x%4 in outline %5x%6")
                                                      .arg(text.x()).arg(text.y()).arg(text.width())
                                                      .arg(text.height()).arg(shape->width()).arg(shape->height())));
        // The text's centre must be within one pixel of the outline's centre on each axis.
        QVERIFY(qAbs(text.center().x() - shape->geometry().center().x()) <= 1);
        QVERIFY(qAbs(text.center().y() - shape->geometry().center().y()) <= 1);
    }

    // The help's key table names every key the window answers: the shortcuts of its commands,
    // F1, and the grid's keys for the type list, the account reference and the popup.
    void helpListsEveryKey()
    {
        // VCAT_HELP_SOURCE is a path given when the test is built. The help's source is read as
        // UTF-8.
        QFile file(QStringLiteral(VCAT_HELP_SOURCE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(file.readAll());
        const qsizetype start = help.indexOf(QStringLiteral("<a name=\"keys\">"));
        // The keys section must be found past the file's start.
        QVERIFY(start > 0);
        // The search covers only the text from the anchor to the first </table> after it.
        const QString table = help.mid(start, help.indexOf(QStringLiteral("</table>"), start) - start);
        Open();
        // Keys the grid and the window answer that no action carries: F1, Alt+↓, F4, Ctrl+Enter
        // and Shift+F10.
        QStringList keys{"F1", "Alt+↓", "F4", "Ctrl+Enter", "Shift+F10"};
        // Every action in the window that has a shortcut adds its key to the list.
        for (const QAction *a : m_form->findChildren<QAction *>()) {
            if (a->shortcut().isEmpty())
                continue;
            // What the menu shows after the tab, else the key's own name.
            const QString shown = a->text().section(QLatin1Char('\t'), 1);
            // For example, "上移(&U)\tCtrl+↑" gives "Ctrl+↑". For text without a tab, section()
            // returns empty, and the key's portable name is used instead.
            keys << (shown.isEmpty() ? a->shortcut().toString(QKeySequence::PortableText) : shown);
        }
        // Confirms that the arrow spelling shown in the menu, not the portable name, entered the
        // list.
        QVERIFY(keys.contains(QStringLiteral("Ctrl+↑")));
        // A key passes when the table has it at the start of a cell or after a "/" separator.
        for (const QString &key : keys)
            QVERIFY2(table.contains(QStringLiteral("<td>") + key) || table.contains(QStringLiteral(" / ") + key)
                         || table.contains(QStringLiteral("/") + key),
                     qPrintable(key));
    }

    // What the help says of a category without a type (as the preset schemes make them) is
    // what the grid shows for it, and it says so in one place.
    void helpShowsUntypedCategoriesAsTheGridDoes()
    {
        Open(); // 记, first in order, is stored without a type
        // Column 3 of row 1 holds 记's type text, which is what the help has to quote.
        const QString shown = Grid()->TextMatrix(1, 3);
        QCOMPARE(Grid()->TextMatrix(1, 1), QStringLiteral("记"));
        QVERIFY(!shown.isEmpty());

        QFile file(QStringLiteral(VCAT_HELP_SOURCE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString help = QString::fromUtf8(file.readAll());
        // Tags are removed so the sentence search sees only the help's text.
        help.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        // Newlines are removed so a sentence broken across source lines is matched whole.
        help.remove(QLatin1Char('\n'));
        QStringList claims; // sentences on how an untyped category is shown
        // The text is split on the Chinese full stop and semicolon, and a sentence is kept when it
        // mentions an untyped category and how it is shown.
        for (const QString &sentence : help.split(QRegularExpression(QStringLiteral("[。；]")))) {
            const bool untyped = sentence.contains(QStringLiteral("没有限制类型"))
                                 || sentence.contains(QStringLiteral("限制类型为空"));
            if (untyped && sentence.contains(QStringLiteral("显示")))
                claims << sentence;
        }
        // Exactly one such sentence may exist, so the help never gives two accounts.
        QCOMPARE(claims.size(), 1);
        // The sentence must quote the grid's text in the form 显示为“…”.
        QVERIFY2(claims.first().contains(QStringLiteral("显示为“%1”").arg(shown)), qPrintable(claims.first()));
    }

    void f1OpensHelpOnceAndNotTheGrid()
    {
        Open();
        ShowActive();
        // Counts F1 releases that still reach the grid.
        ReleaseCounter counter;
        Grid()->installEventFilter(&counter);
        Grid()->SetFocus();
        // F1 is pressed and released on the focused grid, which must open the help window.
        QTest::keyClick(Grid(), Qt::Key_F1);
        auto *help = Find<HelpWindow>("helpWindow");
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // No F1 release reached the grid, so the help key is handled before the grid sees it.
        QCOMPARE(counter.f1, 0);
        // The help file is zovcat.hlp in the fixture's folder.
        QCOMPARE(m_form->HelpFile(), m_fixture->folder.filePath(QStringLiteral("zovcat.hlp")));
        // The help browser shows the help file's content as plain text.
        QCOMPARE(help->Browser()->toPlainText(), QStringLiteral("帮助"));

        // Both later triggers must announce an opening of this same help window, two in all.
        QSignalSpy opened(help, &HelpWindow::Opened);
        Action("rightHelp")->trigger();
        Action("Help")->trigger();
        QCOMPARE(opened.count(), 2);
        QVERIFY(m_fixture->messages->shown.isEmpty());
    }

    void helpPathHasOneSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // The folder and the file name are joined with exactly one "/". For example, "/opt/vcat"
        // and "/opt/vcat/" both give "/opt/vcat/zovcat.hlp", and "/" gives "/zovcat.hlp".
        QTest::newRow("help path: folder without separator") << "/opt/vcat" << "/opt/vcat/zovcat.hlp";
        QTest::newRow("help path: folder ending in a separator") << "/opt/vcat/" << "/opt/vcat/zovcat.hlp";
        QTest::newRow("help path: the root folder") << "/" << "/zovcat.hlp";
    }

    void helpPathHasOneSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(HelpFilePath(folder), path);
    }

    void componentFolderIsWhereTheCodeRuns()
    {
        // Without a folder set, the module holding the editor: here the test program itself.
        SetComponentFolder(QString());
        QCOMPARE(ComponentFolder(), QCoreApplication::applicationDirPath());
        // A folder that has been set is returned exactly as given.
        SetComponentFolder(QStringLiteral("/opt/vcat"));
        QCOMPARE(ComponentFolder(), QStringLiteral("/opt/vcat"));
    }

    void missingHelpFileIsReported()
    {
        // The component folder points at a folder inside the fixture's folder where no help file
        // is placed, so opening help has nothing to show.
        SetComponentFolder(m_fixture->folder.filePath(QStringLiteral("elsewhere")));
        Open();
        m_form->Toolbar1_ButtonClick(QStringLiteral("Help"));
        // Exactly one message, naming the missing zovcat.hlp.
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        QVERIFY(m_fixture->messages->shown.at(0).text.contains(QStringLiteral("zovcat.hlp")));
    }

    void gridListsCategoriesInDisplayOrder()
    {
        // 收 gets two account codes, which the grid shows joined in column 4.
        m_fixture->StoreCodes(QStringLiteral("收"), {"1001", "1002"});
        Open();
        EditGrid *g = Grid();
        // The header row plus the three stored categories.
        QCOMPARE(g->Rows(), 4);
        const QStringList header = {g->TextMatrix(0, 1), g->TextMatrix(0, 2), g->TextMatrix(0, 3), g->TextMatrix(0, 4)};
        QCOMPARE(header, (QStringList{"类别字", "类别名称", "限制类型", "限制科目"}));
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("记"));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("收"));
        QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("付"));
        // The hidden column 0 holds 记's id 2 with a leading space.
        QCOMPARE(g->TextMatrix(1, 0), QStringLiteral(" 2"));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("收款凭证"));
        // 收's type value 1 shows as 借方必有.
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("借方必有"));
        QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("1001,1002"));
        QVERIFY(g->isColumnHidden(0));
        // After loading, the current cell is the first category's sign.
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        // A sign holds at most two characters. The type column picks from a list, and the code
        // column takes a reference.
        QCOMPARE(g->ColumnInputOf(1).maxLength, 2);
        QCOMPARE(g->ColumnInputOf(3).kind, int(GridInput::PickList));
        QCOMPARE(g->ColumnInputOf(4).kind, int(GridInput::Reference));
        // The column width is given in twips and converted to pixels for the grid's screen.
        QCOMPARE(g->columnWidth(2), TwipsToPxX(1500, g));
    }

    void emptyTableShowsTheHeaderOnly()
    {
        Open({});
        // Only the header row remains, and it is also the current row.
        QCOMPARE(Grid()->Rows(), 1);
        QCOMPARE(Grid()->Row(), 0);
        QCOMPARE(Grid()->TextMatrix(0, 1), QStringLiteral("类别字"));
    }

    void inUseMarkerFollowsTheFirstRow_data()
    {
        QTest::addColumn<QString>("usedSign");
        QTest::addColumn<bool>("shown");
        // Only the current row's category counts. After loading that is 记, so 付 being used leaves
        // the marker hidden.
        QTest::newRow("marker: first category in use") << "记" << true;
        QTest::newRow("marker: only another category in use") << "付" << false;
    }

    void inUseMarkerFollowsTheFirstRow()
    {
        QFETCH(QString, usedSign);
        QFETCH(bool, shown);
        m_fixture->ledger->usage.insert(usedSign, QStringLiteral("已有凭证"));
        Open();
        // isVisibleTo works without showing the window, so this test does not call ShowActive().
        QCOMPARE(Find<QWidget>("Picture1")->isVisibleTo(m_form.get()), shown);
    }

    void inUseMarkerFollowsTheUsersRow()
    {
        m_fixture->ledger->usage.insert(QStringLiteral("付"), QStringLiteral("已有凭证"));
        Open();
        ShowActive();
        QWidget *marker = Find<QWidget>("Picture1");
        QVERIFY(!marker->isVisibleTo(m_form.get()));
        Grid()->SetFocus();
        // Two Down keys go from 记 in row 1 to 付 in row 3, which is the category in use.
        QTest::keyClick(Grid(), Qt::Key_Down);
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(Grid()->Row(), 3);
        QVERIFY(marker->isVisibleTo(m_form.get()));
        // Moving back to row 2 (收) hides the marker again.
        QTest::keyClick(Grid(), Qt::Key_Up);
        QVERIFY(!marker->isVisibleTo(m_form.get()));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("way");
        // A cell editor is open when the close arrives.
        QTest::addColumn<bool>("cellOpen");  // a cell editor is open when the close comes
        QTest::addColumn<bool>("staysOpen");
        // -1 means there is no result to read, either because the window stays open or because it
        // no longer exists.
        QTest::addColumn<int>("result");     // -1: none to read
        const int rejected = QDialog::Rejected;
        const int accepted = QDialog::Accepted;
        // way, cell editor open, stays open, result; a window that goes is unloaded.
        const struct {
            const char *name;
            const char *way;
            bool cellOpen;
            bool staysOpen;
            int result;
        } rows[] = {
            {"toolbar Exit", "Exit", false, false, rejected},
            {"barExit", "barExit", false, false, rejected},
            {"rightExit", "rightExit", false, false, rejected},
            {"the close box", "closeBox", false, false, rejected},
            {"reject()", "reject", false, false, rejected},
            {"accept()", "accept", false, false, accepted},
            {"done() with a code of its own", "done", false, false, 7},
            {"the modal loop ends without done()", "endOfLoop", false, false, -1},
            {"the window deleted without closing", "deleted", false, false, -1},
            {"Esc on a button and on the grid", "escape", false, true, -1},
            // A cell editor that is open refuses the close, whichever way it comes.
            {"the close box while a cell is edited", "closeBox", true, true, -1},
            {"accept() while a cell is edited", "accept", true, true, -1},
            {"done() while a cell is edited", "done", true, true, -1},
        };
        // The row name is prefixed with "close:". The way is passed on as a QString.
        for (const auto &r : rows)
            QTest::addRow("close: %s", r.name) << QString::fromLatin1(r.way) << r.cellOpen << r.staysOpen << r.result;
    }

    // Every way of closing unloads the window's state (recordsets and ledger) without a
    // message, unless the window stays open.
    void closing()
    {
        QFETCH(QString, way);
        QFETCH(bool, cellOpen);
        QFETCH(bool, staysOpen);
        QFETCH(int, result);
        Open();
        if (way == "endOfLoop") {
            // The modal loop ends without done(): the window is hidden under it.
            QTimer::singleShot(0, m_form.get(), [this] { m_form->hide(); });
            m_form->exec();
        } else {
            ShowActive();
            // While the window is open, the module holds both recordsets and the ledger.
            QVERIFY(basVcat::rsDsign());
            QVERIFY(basVcat::rsDsigns());
            QVERIFY(basVcat::HoldsLedger());
        }
        if (cellOpen) {
            Grid()->edit(Grid()->currentIndex());
            QCOMPARE(Grid()->EditState(), 1);
        }
        if (way == "closeBox") {
            m_form->close();
        } else if (way == "reject") {
            m_form->reject();
        } else if (way == "accept") {
            m_form->accept();
        } else if (way == "done") {
            m_form->done(7);
        } else if (way == "deleted") {
            // The spy is released before the window it watches is deleted.
            m_dispatched.reset();
            m_form.reset();
        } else if (way == "escape") {
            // Esc is sent first to a focused order button and then to the grid. Neither may close
            // the window.
            QWidget *up = Find<QPushButton>("cmdUp");
            up->setFocus();
            QTest::keyClick(up, Qt::Key_Escape);
            QTest::keyClick(Grid(), Qt::Key_Escape);
        } else if (way != "endOfLoop") {
            // The remaining ways name a command action: Exit, barExit or rightExit.
            m_form->CommandAction(way)->trigger();
        }
        // After "deleted" there is no window, so only its released state is checked.
        if (m_form)
            QCOMPARE(m_form->isVisible(), staysOpen);
        // Only rows with a result read it. Rows without a window always have -1, so result() is
        // never called on a deleted window.
        if (result >= 0)
            QCOMPARE(m_form->result(), result);
        // The recordsets and the ledger are held exactly when the window stays open.
        QCOMPARE(bool(basVcat::rsDsign()), staysOpen);
        QCOMPARE(bool(basVcat::rsDsigns()), staysOpen);
        QCOMPARE(basVcat::HoldsLedger(), staysOpen);
        QVERIFY(m_fixture->messages->shown.isEmpty());
    }

    void loadFailureReachesTheCaller_data()
    {
        QTest::addColumn<QString>("failing");  // the source whose opening fails
        QTest::newRow("load failure: opening the category sets") << "dsigns";
        // Each row names the statement whose OpenRecordset fails: first the category table itself,
        // then the query for 收's codes made while filling the grid.
        QTest::newRow("load failure: filling the grid") << "select csign, ccode from dsigns";
    }

    // The window never opens on a failed load: the caller gets the DataError, the module state
    // is given up, and no message is shown on the way (the caller shows it).
    void loadFailureReachesTheCaller()
    {
        QFETCH(QString, failing);
        m_fixture->Store(ThreeCategories); // 收 restricted: its codes are read while filling
        // The recorder wraps the fixture's database, and its hook sees every call before it runs.
        auto recorder = std::make_shared<RecordingDatabase>(m_fixture->db, m_fixture->db);
        // The hook throws only for an OpenRecordset whose statement equals the row's value
        // exactly. Every other call goes through.
        recorder->hook = [failing](const RecordedCall &call) {
            if (call.operation.startsWith(QLatin1String("OpenRecordset")) && call.statement == failing)
                throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("连接已断开"));
        };
        // The ledger now opens its recordsets through the recorder, so the constructor meets the
        // failure.
        m_fixture->ledger->database = recorder;
        std::unique_ptr<frmVCAT> editor;
        int thrown = 0;
        try {
            // The constructor throws, so make_unique never assigns and editor stays null.
            editor = std::make_unique<frmVCAT>();
        } catch (const DataError &e) {
            thrown = e.Number();
        }
        QVERIFY(!editor);
        // The caller gets the DataError's own number, ConnectionLost.
        QCOMPARE(thrown, int(DataErrorNumber::ConnectionLost));
        // Nothing acquired before the failure is left held by the module.
        QVERIFY(!basVcat::rsDsign());
        QVERIFY(!basVcat::rsDsigns());
        QVERIFY(!basVcat::HoldsLedger());
        QVERIFY(m_fixture->messages->shown.isEmpty());
    }
};

// QTEST_MAIN supplies main(), creating the application object the widgets need and running the
// test slots. The .moc include builds the Q_OBJECT class declared in this file.
QTEST_MAIN(TestFrmVCAT)
#include "tst_frmvcat.moc"
