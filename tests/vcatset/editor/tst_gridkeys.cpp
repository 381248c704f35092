#include "EditGrid.h"
#include "EditorDriver.h"
#include "HistoryTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QTest>

using namespace vcat;
using namespace vcat::test;

// The keys of the category grid as a bookkeeper presses them: the type pick list, Esc on a row,
// where the current cell shows after a message box. Every case on SQLite and on PostgreSQL.
class TestGridKeys : public QObject, private EditorDriver {
    Q_OBJECT

    // The changes recorded, without the start entry an older ledger's first change writes.
    QList<history::HistoryEntry> History()
    {
        QList<history::HistoryEntry> entries = history::ReadEntries(*F().db);
        entries.removeIf([](const history::HistoryEntry &e) { return e.action == history::Action::Start; });
        return entries;
    }

    // The fill the current cell is painted with, taken off the screen away from its text.
    QColor Fill(int row, int col)
    {
        const QRect cell = Grid()->visualRect(Grid()->model()->index(row - 1, col));
        const QImage shown = Grid()->viewport()->grab().toImage();
        return shown.pixelColor(cell.right() - 4, cell.center().y());
    }

    // The style may shade a filled cell a little.
    static bool Near(const QColor &a, const QColor &b)
    {
        return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
    }

    QColor Highlight() const { return QApplication::palette(Grid()).color(QPalette::Active, QPalette::Highlight); }

    // 收 (借方必有 1001) carries one voucher debiting 1001: other accounts would break it.
    void OpenWithVoucher()
    {
        F().Store(DemoCategories());
        F().StoreCodes(QStringLiteral("收"), {QStringLiteral("1001")});
        F().StoreCodes(QStringLiteral("付"), {QStringLiteral("1002")});
        F().ledger->usage.insert(QStringLiteral("记"), DemoInUse());
        for (const QStringList &a : QList<QStringList>{{"1001", "库存现金"}, {"1002", "银行存款"}, {"6001", "收入"}})
            F().db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values (?, ?, 1, 1)"),
                            {a[0], a[1]});
        F().db->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, ccode, md, mc) "
                                       "values (1, 1, 1, ?, '1001', 100, 0)"), {QString::fromUtf8("收")});
        F().db->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, ccode, md, mc) "
                                       "values (1, 1, 2, ?, '6001', 0, 100)"), {QString::fromUtf8("收")});
        OpenAsStored();
    }

    // One stored change as a user makes it.
    void Do(const QString &change)
    {
        if (change == QLatin1String("name")) {
            GoTo(2, 2);
            Type(QStringLiteral("x"));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
            Key(Qt::Key_Down);
        } else if (change == QLatin1String("add")) {
            Add();
            Type(QStringLiteral("z"));
            Key(Qt::Key_Tab);
            Type(QStringLiteral("new"));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
            Key(Qt::Key_Up);
        } else if (change == QLatin1String("delete")) {
            GoTo(3, 1);
            QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        } else if (change == QLatin1String("move")) {
            GoTo(1, 1);
            Key(Qt::Key_Down, Qt::ControlModifier);
        } else if (change == QLatin1String("type")) {
            GoTo(3, 3);
            PickType(1);
            m_form->activateWindow();
            QTRY_COMPARE(QApplication::focusWidget(), Grid());
            Type(QStringLiteral("1001"));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
            Key(Qt::Key_Up);
        }
    }

    QStringList Actions()
    {
        QStringList actions;
        for (const history::HistoryEntry &e : History())
            actions << e.action;
        return actions;
    }

    QComboBox *ListEditor() const { return Grid()->findChild<QComboBox *>(); }

    // Opens the type list of the current cell by the named key.
    void OpenList(const QString &how)
    {
        if (how == QLatin1String("Space"))
            Key(Qt::Key_Space);
        else if (how == QLatin1String("F4"))
            Key(Qt::Key_F4);
        else
            Key(Qt::Key_Down, Qt::AltModifier);
    }

private slots:
    void initTestCase_data() { EngineRows(); }

    void init()
    {
        QFETCH_GLOBAL(data::Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        m_fixture = std::make_unique<EditorFixture>(engine);
    }

    void cleanup() { Close(); }

    // A cell that opens something by a key says which key: on the status bar once the keyboard
    // reaches it, and in its tooltip and its column's header for the mouse.
    void cellNamesItsKeys_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("keys"); // empty: the cell names none
        QTest::newRow("cell keys: the sign cell opens nothing") << 1 << QStringList{};
        QTest::newRow("cell keys: the name cell opens nothing") << 2 << QStringList{};
        QTest::newRow("cell keys: the type cell names its list's keys")
            << 3 << QStringList{"空格", "F4", "Alt+↓", "限制类型"};
        QTest::newRow("cell keys: the accounts cell names the reference's key")
            << 4 << QStringList{"Ctrl+Enter", "科目参照"};
    }

    void cellNamesItsKeys()
    {
        QFETCH(int, col);
        QFETCH(QStringList, keys);
        Open();
        GoTo(2, 1);
        for (int c = 1; c < col; ++c)
            Key(Qt::Key_Right);
        QCOMPARE(Grid()->Col(), col);
        auto *status = m_form->findChild<QStatusBar *>(QStringLiteral("statusBar"));
        QVERIFY(status);
        const QString message = status->currentMessage();
        const QString tip = Grid()->model()->index(1, col).data(Qt::ToolTipRole).toString();
        const QString headerTip = Grid()->model()->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString();
        if (keys.isEmpty()) {
            QCOMPARE(message, QString());
            QCOMPARE(tip, QString());
            QCOMPARE(headerTip, QString());
        }
        for (const QString &key : keys) {
            QVERIFY2(message.contains(key), qPrintable(message));
            QVERIFY2(tip.contains(key), qPrintable(tip));
            QVERIFY2(headerTip.contains(key), qPrintable(headerTip));
        }
        // Leaving for a plain cell takes the hint away again.
        GoTo(2, 1);
        Key(Qt::Key_Left);
        QCOMPARE(status->currentMessage(), QString());
    }

    // Closing asks to renumber only when the order stored differs from the order shown, and
    // after its Yes (or without it) the stored positions follow the grid.
    void closeAsksAboutTheOrderOnlyWhenItDiffers_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("asked");
        QTest::newRow("order: a move kept") << QStringList{"down"} << true;
        QTest::newRow("order: a move undone") << QStringList{"down", "undo"} << false;
        QTest::newRow("order: a move undone, then the moved row deleted")
            << QStringList{"down", "undo", "delete first"} << false;
        QTest::newRow("order: the moved row deleted") << QStringList{"down", "delete second"} << false;
        QTest::newRow("order: moved down and back up") << QStringList{"down", "up"} << false;
        // The rename stored the place the row had then; the undos give back the name and the
        // place shown, but two categories now share a stored position.
        QTest::newRow("order: the moved row renamed, then every change undone")
            << QStringList{"down", "rename second", "undo", "undo"} << true;
    }

    void closeAsksAboutTheOrderOnlyWhenItDiffers()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, asked);
        F().Store(DemoCategories()); // none in use: every one may go
        F().StoreCodes(QStringLiteral("收"), {QStringLiteral("1001")});
        F().StoreCodes(QStringLiteral("付"), {QStringLiteral("1002")});
        OpenAsStored();
        F().messages->answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        for (const QString &step : steps) {
            if (step == QLatin1String("down")) {
                GoTo(1, 1);
                Key(Qt::Key_Down, Qt::ControlModifier);
            } else if (step == QLatin1String("up")) {
                GoTo(2, 1);
                Key(Qt::Key_Up, Qt::ControlModifier);
            } else if (step == QLatin1String("undo")) {
                QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
            } else if (step.startsWith(QLatin1String("delete"))) {
                GoTo(step.endsWith(QLatin1String("first")) ? 1 : 2, 1);
                QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
            } else if (step == QLatin1String("rename second")) {
                GoTo(2, 2);
                Type(QStringLiteral("x"));
                Key(Qt::Key_Return);
                QTRY_COMPARE(Grid()->EditState(), 0);
                Key(Qt::Key_Down);
            }
        }
        QStringList shown;
        for (int r = 1; r < Grid()->Rows(); ++r)
            shown << Grid()->TextMatrix(r, 1);
        const qsizetype before = F().messages->shown.size();

        m_form->close();

        bool question = false;
        for (qsizetype i = before; i < F().messages->shown.size(); ++i)
            question = question || F().messages->shown.at(i).text.contains(QStringLiteral("顺序"));
        QCOMPARE(question, asked);
        QStringList storedOrder;
        for (const QString &row : Stored())
            storedOrder << row.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(storedOrder, shown);
        // No two categories share a position.
        QStringList positions;
        for (const QString &row : Stored())
            positions << row.section(QLatin1Char('|'), 3, 3);
        QCOMPARE(QSet<QString>(positions.cbegin(), positions.cend()).size(), positions.size());
    }

    // A choice in the type list ends the cell edit: the next arrow moves between cells and
    // never changes the type again.
    void choiceInTheListEndsTheEdit_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<int>("colAfter");
        QTest::newRow("list: Space, chosen by Return") << "Space" << "Return" << 3;
        QTest::newRow("list: F4, chosen by Return") << "F4" << "Return" << 3;
        QTest::newRow("list: Alt+Down, chosen by Return") << "AltDown" << "Return" << 3;
        QTest::newRow("list: Space, chosen by a click") << "Space" << "Click" << 3;
        QTest::newRow("list: Space, chosen by Tab") << "Space" << "Tab" << 4;
    }

    void choiceInTheListEndsTheEdit()
    {
        QFETCH(QString, open);
        QFETCH(QString, choose);
        QFETCH(int, colAfter);
        Open();
        GoTo(2, 3); // 收, 借方必有 1001
        OpenList(open);
        QComboBox *combo = ListEditor();
        QVERIFY(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        QAbstractItemView *list = combo->view();
        QTest::keyClick(list, Qt::Key_Down); // 贷方必有
        if (choose == QLatin1String("Click")) {
            const QRect item = list->visualRect(list->currentIndex());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        } else {
            QTest::keyClick(list, choose == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return);
        }
        // The choice itself ends the edit: no later focus change is needed for it.
        QCOMPARE(Grid()->EditState(), 0);
        QCOMPARE(Grid()->TextMatrix(2, 3), QString::fromUtf8("贷方必有"));
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(2, colAfter));
        m_form->activateWindow();
        QTRY_VERIFY(QApplication::focusWidget() == Grid());
        // The next arrow leaves the row, which stores the choice and nothing else.
        Key(Qt::Key_Down);
        QCOMPARE(Grid()->Row(), 3);
        QCOMPARE(Grid()->EditState(), 0);
        QCOMPARE(Grid()->TextMatrix(2, 3), QString::fromUtf8("贷方必有"));
        QCOMPARE(Messages(), QStringList{});
        QCOMPARE(Stored().value(1), QString::fromUtf8("收|收款凭证|2|2"));
    }
    // Esc gives up a row's edits: the new entry row goes, typed in or not (add mode ends with
    // it), a stored row gets back what it held. Nothing reaches the ledger.
    void escGivesUpTheRowsEdits_data()
    {
        QTest::addColumn<bool>("empty");     // the ledger holds no category
        QTest::addColumn<int>("row");        // 0: a new row
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("esc: a new row typed in, empty ledger") << true << 0 << 1 << "A" << 1;
        QTest::newRow("esc: a new row with sign and name") << false << 0 << 2 << "NAME" << 4;
        QTest::newRow("esc: a stored row's name") << false << 2 << 2 << "OTHER" << 4;
        QTest::newRow("esc: a stored row's accounts") << false << 3 << 4 << "1001" << 4;
    }

    void escGivesUpTheRowsEdits()
    {
        QFETCH(bool, empty);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(int, rowsAfter);
        if (empty)
            OpenAsStored();
        else
            Open();
        const QStringList before = Stored();
        QStringList shown;
        for (int c = 0; c < 5 && row > 0; ++c)
            shown << Grid()->TextMatrix(row, c);
        if (row == 0) {
            Add();
            Type(QStringLiteral("A"));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
            if (col == 2) {
                Type(typed);
                Key(Qt::Key_Return);
                QTRY_COMPARE(Grid()->EditState(), 0);
            }
        } else {
            GoTo(row, col);
            Type(typed);
            // Back a cell: the edit ends and the row is not left.
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_COMPARE(Grid()->EditState(), 0);
        }
        QVERIFY(Grid()->RowEdited(Grid()->Row()));
        Key(Qt::Key_Escape);
        QCOMPARE(Grid()->Rows(), rowsAfter);
        QCOMPARE(Grid()->NewRowIndex(), 0);
        for (int c = 0; c < 5 && row > 0; ++c)
            QCOMPARE(Grid()->TextMatrix(row, c), shown.at(c));
        // Add mode is over and the row holds nothing to save: moving on asks nothing.
        if (Grid()->Rows() > 2) {
            GoTo(1, 2);
            Key(Qt::Key_Down);
            QCOMPARE(Grid()->Row(), 2);
        }
        Add();
        QCOMPARE(Grid()->NewRowIndex(), Grid()->Rows() - 1);
        QCOMPARE(Messages(), QStringList{});
        QCOMPARE(Stored(), before);
    }

    // A cell nobody changed is not rewritten; a changed one keeps what a cell can hold and
    // says what it removed. A save writes what the user changed, nothing more.
    void aSaveWritesWhatTheUserChanged_data()
    {
        QTest::addColumn<QString>("name");     // stored, type Null
        QTest::addColumn<QString>("edit");     // "none": F2 and Return; else typed after End
        QTest::addColumn<QString>("stored");   // the row afterwards
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("entries");      // history entries the edit added
        QTest::newRow("unchanged: a TAB stays") << "ab\tcd" << "none" << "ab\tcd|null" << QStringList{} << 0;
        QTest::newRow("unchanged: a line break stays") << "ab\r\ncd" << "none" << "ab\r\ncd|null" << QStringList{} << 0;
        QTest::newRow("changed: the TAB goes and is named")
            << "ab\tcd" << "x" << "ABCDX|null"
            << QStringList{QString::fromUtf8("“类别名称”中的制表符不能保存，已去掉。")} << 1;
        QTest::newRow("changed: an untyped category renamed stays untyped")
            << "plain" << "x" << "PLAINX|null" << QStringList{} << 1;
    }

    void aSaveWritesWhatTheUserChanged()
    {
        QFETCH(QString, name);
        QFETCH(QString, edit);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        QFETCH(int, entries);
        F().Store({{1, QStringLiteral("收"), name, QVariant(), 1}, {2, QStringLiteral("付"), QStringLiteral("付款凭证"), QVariant(), 2}});
        OpenAsStored();
        const int historyBefore = History().size();
        GoTo(1, 2);
        Key(Qt::Key_F2);
        QCOMPARE(Grid()->EditState(), 1);
        if (edit != QLatin1String("none")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            QTest::keyClicks(QApplication::focusWidget(), edit);
        }
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        Key(Qt::Key_Down);
        QCOMPARE(Grid()->Row(), 2);
        QCOMPARE(Messages(), messages);
        const QString row = F().db->QueryValue(QStringLiteral("select ctext from dsign where i_id=1")).toString() + QLatin1Char('|')
            + Stored().first().section(QLatin1Char('|'), 2, 2);
        QCOMPARE(row, stored);
        const QList<history::HistoryEntry> log = History();
        QCOMPARE(log.size() - historyBefore, entries);
        if (entries > 0) {
            QVERIFY(log.last().before && log.last().after);
            QCOMPARE(log.last().before->type, log.last().after->type);
        }
    }

    // A category another operator deleted leaves the grid after the message, whether the
    // delete or the save of its row found it gone.
    void aCategoryDeletedMeanwhileLeavesTheGrid_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("gone: found by the delete") << "delete";
        QTest::newRow("gone: found by the save of its row") << "save";
    }

    void aCategoryDeletedMeanwhileLeavesTheGrid()
    {
        QFETCH(QString, how);
        Open();
        F().db->Execute(QStringLiteral("delete from dsigns where cSign=?"), {QString::fromUtf8("收")});
        F().db->Execute(QStringLiteral("delete from dsign where i_id=2"));
        GoTo(2, 2);
        if (how == QLatin1String("delete")) {
            QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        } else {
            Type(QStringLiteral("x"));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
            Key(Qt::Key_Down);
        }
        QCOMPARE(Messages(), QStringList{QString::fromUtf8("此凭证类别已经被其他用户删除！")});
        QTRY_COMPARE(Grid()->Rows(), 3);
        QCOMPARE(Grid()->TextMatrix(1, 1), QString::fromUtf8("记"));
        QCOMPARE(Grid()->TextMatrix(2, 1), QString::fromUtf8("付"));
        QCOMPARE(Grid()->EditState(), 0);
        QVERIFY(Grid()->Row() >= 1);
        QCOMPARE(Stored().size(), 2);
    }
    // After a message box the current cell is where the highlight is, filled, and the keys
    // act there.
    void currentCellShowsAfterABox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QPoint>("current");   // row, column after the box
        QTest::addColumn<QPoint>("right");     // after Right
        QTest::newRow("box: No to the question about stored vouchers") << "rule" << QPoint(2, 3) << QPoint(2, 4);
        QTest::newRow("box: No to the delete question") << "delete" << QPoint(2, 1) << QPoint(2, 2);
        QTest::newRow("box: a delete refused, category in use") << "inuse" << QPoint(1, 1) << QPoint(1, 2);
        QTest::newRow("box: a delete the ledger refuses (vouchers)") << "failed" << QPoint(2, 1) << QPoint(2, 2);
    }

    void currentCellShowsAfterABox()
    {
        QFETCH(QString, box);
        QFETCH(QPoint, current);
        QFETCH(QPoint, right);
        OpenWithVoucher();
        if (box == QLatin1String("rule")) {
            GoTo(2, 4);
            Key(Qt::Key_F2);
            QVERIFY(Grid()->EditState() == 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1002"));
            Key(Qt::Key_Down);
            QCOMPARE(F().messages->shown.value(0).title, QString::fromUtf8("保存确认"));
        } else {
            GoTo(box == QLatin1String("inuse") ? 1 : 2, 2);
            if (box == QLatin1String("failed"))
                F().messages->answers = {MsgAnswer::Yes};
            QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
            QVERIFY(!Messages().isEmpty());
        }
        QTRY_COMPARE(Grid()->EditState(), 0);
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), current);
        QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(current.x() - 1, current.y()));
        QCOMPARE(Grid()->selectionModel()->selectedIndexes(), QModelIndexList{Grid()->currentIndex()});
        QVERIFY2(Near(Fill(current.x(), current.y()), Highlight()), qPrintable(Fill(current.x(), current.y()).name()));
        QVERIFY(!Near(Fill(3, 4), Highlight()));
        QCOMPARE(QApplication::focusWidget(), Grid());
        Key(Qt::Key_Right);
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), right);
    }
    // Ctrl+Z takes back the window's stored changes, last first, through the change's own
    // checks, questions and history; it takes back nothing a user never did.
    void undoTakesBackStoredChanges_data()
    {
        QTest::addColumn<bool>("untyped");        // 付 stored without a type
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("undos");
        QTest::addColumn<QList<int>>("answers");  // to the questions, in turn
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("actions"); // of the history
        QTest::addColumn<QStringList>("asked");   // titles of the boxes the undos showed
        const QStringList none;
        const QStringList confirm = {"删除确认"};
        const int yes = MsgAnswer::Yes;
        const int no = MsgAnswer::No;
        const QStringList demo = {"记|记账凭证|0|1", "收|收款凭证|1|2", "付|付款凭证|2|3"};
        QTest::newRow("undo: a name saved") << false << QStringList{"name"} << 1 << QList<int>{} << demo
                                            << QStringList{"修改", "修改"} << none;
        QTest::newRow("undo: a category added, Yes to the delete question")
            << false << QStringList{"add"} << 1 << QList<int>{yes} << demo << QStringList{"新增", "删除"} << confirm;
        QTest::newRow("undo: a category added, No keeps it")
            << false << QStringList{"add"} << 1 << QList<int>{no} << (demo + QStringList{"Z|NEW|0|4"})
            << QStringList{"新增"} << confirm;
        QTest::newRow("undo: a delete") << false << QStringList{"delete"} << 1 << QList<int>{yes} << demo
                                        << QStringList{"删除", "新增"} << none;
        QTest::newRow("undo: a move") << false << QStringList{"move"} << 1 << QList<int>{} << demo << QStringList{} << none;
        QTest::newRow("undo: three changes, last first")
            << false << QStringList{"name", "delete", "move"} << 3 << QList<int>{yes} << demo
            << QStringList{"修改", "删除", "新增", "修改"} << none;
        QTest::newRow("undo: an untyped category's type")
            << true << QStringList{"type"} << 1 << QList<int>{}
            << QStringList{"记|记账凭证|0|1", "收|收款凭证|1|2", "付|付款凭证|null|3"} << QStringList{"修改", "修改"} << none;
        QTest::newRow("undo: nothing done, nothing undone") << false << QStringList{} << 2 << QList<int>{} << demo
                                                           << QStringList{} << none;
    }

    void undoTakesBackStoredChanges()
    {
        QFETCH(bool, untyped);
        QFETCH(QStringList, changes);
        QFETCH(int, undos);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, asked);
        QList<StoredCategory> categories = DemoCategories();
        if (untyped)
            categories[2].type = QVariant();
        F().Store(categories);
        F().StoreCodes(QStringLiteral("收"), {QStringLiteral("1001")});
        if (!untyped)
            F().StoreCodes(QStringLiteral("付"), {QStringLiteral("1002")});
        F().ledger->usage.insert(QStringLiteral("记"), DemoInUse());
        OpenAsStored();
        F().messages->answers = {answers.cbegin(), answers.cend()};
        for (const QString &change : changes) {
            Do(change);
            if (QTest::currentTestFailed())
                return;
        }
        const auto shown = [this] {
            QStringList rows;
            for (int r = 1; r < Grid()->Rows(); ++r)
                rows << Grid()->TextMatrix(r, 1) + QLatin1Char('|') + Grid()->TextMatrix(r, 2);
            return rows;
        };
        QStringList expected;
        for (const QString &row : stored)
            expected << row.section(QLatin1Char('|'), 0, 1);
        // The changes did change something.
        QVERIFY(changes.isEmpty() || Stored() != stored || shown() != expected || !asked.isEmpty());
        const qsizetype before = F().messages->shown.size();
        for (int i = 0; i < undos; ++i)
            QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QStringList titles;
        for (qsizetype i = before; i < F().messages->shown.size(); ++i)
            titles << F().messages->shown.at(i).title;
        QCOMPARE(titles, asked);
        QCOMPARE(Stored(), stored);
        QCOMPARE(Actions(), actions);
        QCOMPARE(shown(), expected);
        if (!untyped)
            QCOMPARE(Codes(QString::fromUtf8("付")), QStringList{"1002"});
        // Every move taken back: closing has no order to ask about.
        const qsizetype boxes = Messages().size();
        m_form->close();
        QCOMPARE(Messages().size(), boxes);
    }
};

QTEST_MAIN(TestGridKeys)
#include "tst_gridkeys.moc"
