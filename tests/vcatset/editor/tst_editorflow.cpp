#include "EditorDriver.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QSignalSpy>

using namespace vcat;
using namespace vcat::test;

namespace {

// The statements that make the ledger refuse a kind of write to dsign, per engine.
QStringList RefuseOnDsign(data::Engine engine, const QString &event)
{
    if (engine == data::Engine::Sqlite)
        return {QStringLiteral("create trigger refuse_%1 before %1 on dsign begin select raise(abort, 'refused'); end")
                    .arg(event)};
    return {QStringLiteral("create function refuse_%1() returns trigger language plpgsql as "
                           "$$begin raise exception 'refused'; end$$")
                .arg(event),
            QStringLiteral("create trigger refuse_%1 before %1 on dsign for each row execute function refuse_%1()")
                .arg(event)};
}

} // namespace

// What a bookkeeper meets in the first minutes at the editor: categories added one after
// another, untyped preset categories, stored texts with control characters, failed deletes,
// the renumbering after a failed save, leaving with a row that cannot be saved, and the
// commands following the rows. Every case on SQLite and on PostgreSQL.
class TestEditorFlow : public QObject, private EditorDriver {
    Q_OBJECT

    void Refuse(const QString &event)
    {
        for (const QString &statement : RefuseOnDsign(F().db->engine(), event))
            F().db->Execute(statement);
    }

    // Types a sign and a name into the current (new) row, ending the name with Enter.
    void Enter(const QString &sign, const QString &name)
    {
        Type(sign);
        Key(Qt::Key_Tab);
        Type(name);
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
    }

    bool Enabled(const char *name) const { return Action(name)->isEnabled(); }

private slots:
    void initTestCase_data() { EngineRows(); }

    void init()
    {
        QFETCH_GLOBAL(data::Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        m_fixture = std::make_unique<EditorFixture>(engine);
    }

    void cleanup() { Close(); }

    // Ctrl+I on the open new row stores it and opens the next one, on an empty list and
    // after the demo categories alike.
    void addingOneAfterAnother_data()
    {
        QTest::addColumn<bool>("populated");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("add: three on an empty list") << false << QStringList{"A|FIRST|0|1", "B|SECOND|0|2", "C|THIRD|0|3"};
        QTest::newRow("add: three after the stored ones") << true << QStringList{"A|FIRST|0|4", "B|SECOND|0|5", "C|THIRD|0|6"};
    }

    void addingOneAfterAnother()
    {
        QFETCH(bool, populated);
        QFETCH(QStringList, added);
        if (populated)
            Open();
        else
            OpenAsStored();
        const QStringList before = Stored();
        Add();
        Enter(QStringLiteral("a"), QStringLiteral("first"));
        Add();
        Enter(QStringLiteral("b"), QStringLiteral("second"));
        Add();
        Enter(QStringLiteral("c"), QStringLiteral("third"));
        Key(Qt::Key_Up);
        QCOMPARE(Messages(), QStringList{});
        QCOMPARE(Stored(), before + added);
        QCOMPARE(Grid()->NewRowIndex(), 0);
        QCOMPARE(Grid()->Rows(), before.size() + 4);
    }

    // A new row that cannot be stored keeps the user on it: no second new row opens.
    void addingStopsAtARowThatIsRefused()
    {
        OpenAsStored();
        Add();
        Type(QStringLiteral("a"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        Add();
        QCOMPARE(Messages(), QStringList{QString::fromUtf8("凭证类别名称不能为空！")});
        QCOMPARE(Grid()->Rows(), 2);
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(1, 2));
        QCOMPARE(Stored(), QStringList{});
        // Put right, the next Ctrl+I stores it and goes on.
        Type(QStringLiteral("first"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        Add();
        QCOMPARE(Stored(), QStringList{"A|FIRST|0|1"});
        QCOMPARE(Grid()->Rows(), 3);
        QCOMPARE(Grid()->NewRowIndex(), 2);
    }

    // Tab past the accounts cell of the new row stores it as leaving would.
    void tabPastTheLastCellStoresTheNewRow()
    {
        OpenAsStored();
        Add();
        Enter(QStringLiteral("a"), QStringLiteral("first"));
        Key(Qt::Key_Tab);
        QCOMPARE(Grid()->Col(), 4);
        Key(Qt::Key_Tab);
        QCOMPARE(Stored(), QStringList{"A|FIRST|0|1"});
        QCOMPARE(Grid()->NewRowIndex(), 0);
    }

    // Categories the preset schemes made carry no type: they read as unrestricted and can be
    // renamed; a rename leaves the type as it was stored.
    void untypedCategoryIsUnrestricted()
    {
        F().Store({{1, QStringLiteral("收"), QStringLiteral("收款凭证"), QVariant(), 1},
                   {2, QStringLiteral("付"), QStringLiteral("付款凭证"), QVariant(), 2}});
        OpenAsStored();
        QCOMPARE(Grid()->TextMatrix(1, 3), QString::fromUtf8("无限制"));
        GoTo(1, 2);
        Type(QStringLiteral("cash in"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        Key(Qt::Key_Down);
        QCOMPARE(Messages(), QStringList{});
        QCOMPARE(Grid()->Row(), 2);
        QCOMPARE(Stored(), (QStringList{"收|CASH IN|null|1", "付|付款凭证|null|2"}));
    }

    // A stored name holding characters that cannot be typed stays in its cell, shows them by
    // their pictures, and goes back to the ledger unchanged when another cell is edited.
    void storedTextsStayInTheirCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stored: a TAB") << QStringLiteral("AB\tCD") << QString::fromUtf8("AB→CD");
        QTest::newRow("stored: a line break") << QStringLiteral("AB\r\nCD") << QString::fromUtf8("AB¶¶CD");
        QTest::newRow("stored: ESC and a line separator")
            << QStringLiteral("A\x1b" "B\u2028") << QString::fromUtf8("A¬B¶");
    }

    void storedTextsStayInTheirCells()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        F().Store({{1, QStringLiteral("付"), name, 2, 1}, {2, QStringLiteral("转"), QStringLiteral("转账凭证"), 0, 2}});
        F().StoreCodes(QStringLiteral("付"), {QStringLiteral("1002")});
        OpenAsStored();
        QCOMPARE(Grid()->TextMatrix(1, 2), name);
        QCOMPARE(Grid()->TextMatrix(1, 3), QString::fromUtf8("贷方必有"));
        QCOMPARE(Grid()->TextMatrix(1, 4), QStringLiteral("1002"));
        const QModelIndex cell = Grid()->model()->index(0, 2);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(Grid()->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(cell.data(), QLocale()), shown);
        GoTo(1, 4);
        Type(QStringLiteral("1001"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        Key(Qt::Key_Down);
        QCOMPARE(Messages(), QStringList{});
        const QVariant stored = F().db->QueryValue(QStringLiteral("select ctext from dsign where i_id=1"));
        QCOMPARE(stored.toString(), name);
        QCOMPARE(Stored().first().section(QLatin1Char('|'), 2), QStringLiteral("2|1"));
        QCOMPARE(Codes(QString::fromUtf8("付")), QStringList{"1001"});
    }

    // A delete that the ledger refuses says why; only a category that is really gone is
    // reported as deleted by somebody else.
    void failedDeleteSaysWhatHappened_data()
    {
        QTest::addColumn<QString>("provoke");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("signs");
        QTest::addColumn<QString>("second");   // the grid's second row afterwards
        QTest::newRow("delete: refused by the ledger")
            << "refuse" << QString::fromUtf8("3000 数据库操作失败") << QStringList{"记", "收", "付"} << QString::fromUtf8("收");
        QTest::newRow("delete: gone before the command")
            << "gone" << QString::fromUtf8("此凭证类别已经被其他用户删除！") << QStringList{"记", "付"} << QString::fromUtf8("付");
    }

    void failedDeleteSaysWhatHappened()
    {
        QFETCH(QString, provoke);
        QFETCH(QString, message);
        QFETCH(QStringList, signs);
        QFETCH(QString, second);
        Open();
        if (provoke == QLatin1String("refuse"))
            Refuse(QStringLiteral("delete"));
        else
            F().db->Execute(QStringLiteral("delete from dsign where i_id=2"));
        GoTo(2, 1);
        F().messages->answers = {MsgAnswer::Yes};
        QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Messages().last(), message);
        QCOMPARE(F().messages->shown.last().title, QString::fromUtf8("提示信息"));
        QStringList stored;
        for (const QString &r : Stored())
            stored << r.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(stored, signs);
        QCOMPARE(Grid()->TextMatrix(2, 1), second);
    }

    // A sign edit whose save failed does not steer the renumbering: the stored categories take
    // the grid's order by what they are, and their vouchers follow.
    void renumberingFollowsTheStoredCategories()
    {
        Open();
        F().db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values ('1001', 'X', 1, 1)"));
        F().db->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, isignseq, ccode) "
                                       "values (1, 1, 1, ?, 2, '1001')"), {QString::fromUtf8("收")});
        GoTo(2, 1);
        Type(QStringLiteral("q"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        // Somebody else takes the sign meanwhile: the save fails on the duplicate.
        F().db->Execute(QStringLiteral("insert into dsign (i_id, cSign, ctext, itype, isignseq) values (9, 'Q', 'OTHER', 0, 9)"));
        Key(Qt::Key_Down);
        QVERIFY(Messages().last().startsWith(QStringLiteral("3022 ")));
        GoTo(2, 1);
        QTest::mouseClick(Button("cmdDown"), Qt::LeftButton);
        QCOMPARE(Grid()->TextMatrix(3, 1), QStringLiteral("Q"));
        // The save fails again at close; give up the edit, then save the order.
        F().messages->answers = {MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Yes};
        Action("barExit")->trigger();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(Stored(), (QStringList{"记|记账凭证|0|1", "付|付款凭证|2|2", "收|收款凭证|1|3", "Q|OTHER|0|9"}));
        QCOMPARE(F().db->QueryValue(QStringLiteral("select isignseq from GL_accvouch")).toInt(), 3);
    }

    // Leaving the window is always possible; edits that cannot be stored go only after a Yes.
    void closingWithARowThatCannotBeSaved_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        for (const char *situation : {"refused row", "refused new row", "failed save left behind"}) {
            QTest::newRow(qPrintable(QStringLiteral("close: %1, Yes").arg(QLatin1String(situation))))
                << QString::fromLatin1(situation) << int(MsgAnswer::Yes) << true;
            QTest::newRow(qPrintable(QStringLiteral("close: %1, No").arg(QLatin1String(situation))))
                << QString::fromLatin1(situation) << int(MsgAnswer::No) << false;
        }
    }

    void closingWithARowThatCannotBeSaved()
    {
        QFETCH(QString, situation);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        Open();
        const QStringList before = Stored();
        int row = 2;
        if (situation == QLatin1String("refused row")) {
            // Restricted without accounts: refused whenever the row is left.
            GoTo(2, 4);
            Grid()->SetTextMatrix(2, 4, QString());
            Type(QStringLiteral(" "));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
            GoTo(2, 4);
        } else if (situation == QLatin1String("refused new row")) {
            Add();
            row = 4;
            Type(QStringLiteral("n"));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
        } else {
            GoTo(2, 2);
            Type(QStringLiteral("renamed"));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
            Refuse(QStringLiteral("update"));
            Key(Qt::Key_Down);
            QVERIFY(Messages().last().startsWith(QStringLiteral("3000 ")));
            QCOMPARE(Grid()->Row(), 3);
        }
        const qsizetype shownBefore = Messages().size();
        // The row's own refusal comes first, where the close tries to save it.
        if (situation.startsWith(QLatin1String("refused")))
            F().messages->answers = {MsgAnswer::Ok, answer};
        else
            F().messages->answers = {answer};
        Action("barExit")->trigger();
        QCOMPARE(!m_form->isVisible(), closes);
        QCOMPARE(F().messages->shown.last().style, MsgStyle::YesNoDefaultNo);
        QCOMPARE(Messages().last(), QString::fromUtf8("当前凭证类别的修改不能保存，是否放弃修改并退出？"));
        QVERIFY(Messages().size() > shownBefore);
        QCOMPARE(Stored(), before);
        if (!closes) {
            QCOMPARE(Grid()->Row(), row);
            QVERIFY(Grid()->RowEdited(row));
        }
    }

    // The data commands are on exactly while a category is stored.
    void commandsFollowTheStoredRows()
    {
        OpenAsStored();
        const char *dataCommands[] = {"Print", "Preview", "Export", "Del", "barPrint", "barDout", "rightDel"};
        for (const char *name : dataCommands)
            QVERIFY2(!Enabled(name), name);
        Add();
        Enter(QStringLiteral("a"), QStringLiteral("first"));
        // The only row: Enter past its accounts cell stores it.
        Key(Qt::Key_Return);
        Key(Qt::Key_Return);
        QCOMPARE(Stored(), QStringList{"A|FIRST|0|1"});
        for (const char *name : dataCommands)
            QVERIFY2(Enabled(name), name);
        GoTo(1, 1);
        F().messages->answers = {MsgAnswer::Yes};
        QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Stored(), QStringList{});
        for (const char *name : dataCommands)
            QVERIFY2(!Enabled(name), name);
    }

    // The popup menu is in the keyboard's reach: the Menu key and Shift+F10 open it at the
    // current cell; inside a cell edit they leave the edit alone.
    void popupFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("editing");
        QTest::newRow("popup: Shift+F10 on the grid") << "shift+f10" << false;
        QTest::newRow("popup: Menu key on the grid") << "menu" << false;
        QTest::newRow("popup: Shift+F10 in a cell edit") << "shift+f10" << true;
    }

    void popupFromTheKeyboard()
    {
        QFETCH(QString, how);
        QFETCH(bool, editing);
        Open();
        GoTo(2, 2);
        if (editing) {
            Key(Qt::Key_F2);
            QVERIFY(Grid()->EditState() != 0);
        }
        auto *popup = m_form->findChild<QMenu *>(QStringLiteral("mnuRight"));
        QVERIFY(popup);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (how == QLatin1String("menu")) {
            // What the application makes of the Menu key: a context menu event from the keyboard.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), focus->mapToGlobal(QPoint()));
            QApplication::sendEvent(focus, &event);
        } else {
            QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
        }
        if (editing) {
            QTest::qWait(50);
            QVERIFY(!popup->isVisible());
            QVERIFY(Grid()->EditState() != 0);
            return;
        }
        QTRY_VERIFY(popup->isVisible());
        const QRect cell = Grid()->visualRect(Grid()->currentIndex());
        QVERIFY(cell.isValid());
        QCOMPARE(popup->pos(), Grid()->viewport()->mapToGlobal(cell.bottomLeft()));
        popup->close();
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(2, 2));
    }
};

QTEST_MAIN(TestEditorFlow)
#include "tst_editorflow.moc"
