/*
 * Drives the voucher category editor through real key presses, mouse clicks and triggered actions,
 * then checks the grid's cursor and cells, the message boxes shown and the rows stored in the
 * ledger database. Each test slot runs once per engine row from initTestCase_data. init builds a
 * fresh EditorFixture for that engine and cleanup closes the editor, so every case starts from the
 * demo categories. Interaction goes through the privately inherited EditorDriver helpers. F()
 * exposes the fixture's database, its recording message box with queued answers, and the ledger's
 * usage table and lookup-failure switch. Grid rows count from 1 below a header row, while model
 * indexes count from 0.
 */
#include "EditGrid.h"
#include "EditorDriver.h"
#include "ModalDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vcat;
using namespace vcat::test;

namespace {

const QList<StoredCategory> &Categories = DemoCategories();
// Usage text the ledger reports for a category in use; the refused-delete message is this text
// followed by a fixed suffix, as the delete cases compare.
const QString InUse = DemoInUse();

} // namespace

// Entry, row commit, delete, reorder and close of the category editor, typed and clicked
// through its real widgets, every case on a SQLite and on a PostgreSQL ledger.
class TestGridEntry : public QObject, private EditorDriver {
    Q_OBJECT

private slots:
    // Global data rows: every slot below runs once for each engine row added here.
    void initTestCase_data() { EngineRows(); }

    void init()
    {
        QFETCH_GLOBAL(data::Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        // A new fixture per run, so no case sees what an earlier case stored or moved.
        m_fixture = std::make_unique<EditorFixture>(engine);
    }

    // Runs after every slot, failed or not, so a window left open by a failed compare does not
    // leak into the next case.
    void cleanup() { Close(); }

    // A bookkeeper enters a category with the keyboard alone.
    void keyboardEntryStoresANewCategory()
    {
        Open();
        Add();
        // Three demo categories plus the header row make 4, so the added row is row 4 and Rows()
        // becomes 5; the cursor lands on column 1, the sign, past the hidden id column.
        QCOMPARE(Grid()->Rows(), 5);
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(4, 1));
        // Typed with spaces and in lower case, the stored row shows "A": the sign is trimmed and
        // upper-cased, as "cash" becomes "CASH".
        Type(QStringLiteral(" a "));
        Key(Qt::Key_Tab);
        Type(QStringLiteral("cash"));
        Key(Qt::Key_Tab);
        // QTRY_COMPARE re-checks while processing events until the column matches or it times out.
        QTRY_COMPARE(Grid()->Col(), 3);
        PickType(1);
        QCOMPARE(Grid()->Col(), 4);
        // The offscreen platform leaves the window inactive once the popup has gone.
        m_form->activateWindow();
        // Focus must be back on the grid before typing, or the keys would go elsewhere.
        QTRY_COMPARE(QApplication::focusWidget(), Grid());
        // Spaces around the commas and the trailing empty entry are dropped: the cell later reads
        // "1001,100201".
        Type(QStringLiteral("1001 , 100201,"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        // Leaving the row is what writes it to the ledger; the Return above only ended the cell
        // edit.
        Key(Qt::Key_Up);
        QCOMPARE(Messages(), QStringList{});
        QCOMPARE(Grid()->Row(), 3);
        // Stored rows read sign|name|type|position: type 1 from the pick list, position 4 after
        // the three demo categories.
        QCOMPARE(Stored().last(), QString::fromUtf8("A|CASH|1|4"));
        QCOMPARE(Codes(QStringLiteral("A")), (QStringList{"1001", "100201"}));
        const QString id = F().db->QueryValue(QStringLiteral("select i_id from dsign where cSign='A'")).toString();
        // After the insert, the hidden column 0 holds the database id of the new category.
        QCOMPARE(Grid()->TextMatrix(4, 0), id);
        QCOMPARE(Grid()->TextMatrix(4, 4), QStringLiteral("1001,100201"));
        QCOMPARE(Grid()->NewRowIndex(), 0);
        // Add mode is over: typing in another row starts an edit again.
        Type(QStringLiteral("x"));
        // An EditState of 1 means a cell editor is open; in add mode the same key in another row
        // would have been dropped.
        QCOMPARE(Grid()->EditState(), 1);
    }

    // Each row gives the cells of a new row, the exact message its commit must show, and the
    // column the cursor is sent back to: the sign column for an empty sign, otherwise the accounts
    // column.
    void rowCommitRefusals_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("accounts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focusCol");
        const QString open = QString::fromUtf8("无限制");
        const QString debit = QString::fromUtf8("借方必有");
        QTest::newRow("commit: empty sign") << "" << open << "" << QString::fromUtf8("凭证类别字不能为空！") << 1;
        QTest::newRow("commit: restricted without accounts")
            << "B" << debit << "" << QString::fromUtf8("凭证类别有限制，必须输入限制科目！") << 4;
        QTest::newRow("commit: restricted with blanks for accounts")
            << "B" << debit << "  " << QString::fromUtf8("凭证类型有限制，必须输入限制科目！") << 4;
        QTest::newRow("commit: unknown account") << "B" << debit << "9999" << QString::fromUtf8("科目编码有误！") << 4;
        QTest::newRow("commit: accounts of an unrestricted category")
            << "B" << open << "1001" << QString::fromUtf8("凭证类型无限制，不能输入限制科目！") << 4;
    }

    void rowCommitRefusals()
    {
        QFETCH(QString, sign);
        QFETCH(QString, type);
        QFETCH(QString, accounts);
        QFETCH(QString, message);
        QFETCH(int, focusCol);
        Open();
        const QStringList before = Stored();
        Add();
        // With an empty sign nothing is typed, so the sign cell stays blank; a sign is typed and
        // committed with Return like a user's.
        if (!sign.isEmpty()) {
            Type(sign);
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
        }
        // SetTextMatrix writes cells directly, without opening an editor, so only the row commit
        // below judges them.
        Grid()->SetTextMatrix(4, 2, QStringLiteral("NAME"));
        Grid()->SetTextMatrix(4, 3, type);
        Grid()->SetTextMatrix(4, 4, accounts);
        GoTo(4, 2);
        // Moving off row 4 triggers the row commit and with it the check under test.
        Key(Qt::Key_Up);
        // value() on the last index yields an empty string when no message was shown, so a missing
        // message fails the compare instead of crashing.
        QCOMPARE(Messages().value(Messages().size() - 1), message);
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(4, focusCol));
        // A refused commit must leave the ledger exactly as it was before Add.
        QCOMPARE(Stored(), before);
    }

    // While a new row is open, other rows cannot be changed by typing or by editing.
    void addModeKeepsOtherRowsAsTheyAre()
    {
        Open();
        Add();
        GoTo(2, 2);
        Type(QStringLiteral("q"));
        // The key in row 2 is dropped while the new row is open: no editor opens.
        QCOMPARE(Grid()->EditState(), 0);
        // Processing queued events and checking again shows that nothing opens the editor later
        // either.
        QCoreApplication::processEvents();
        QCOMPARE(Grid()->EditState(), 0);
        QCOMPARE(Messages(), QStringList{});
        // An edit opened by F2 and finished in another row brings the add-mode message.
        Key(Qt::Key_F2);
        QCOMPARE(Grid()->EditState(), 1);
        // keyClicks goes to the open cell editor, which holds the focus.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZ"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(Messages(), QStringList{QString::fromUtf8("增加状态下，不能修改其他凭证类别！")});
        // The guard sends the cursor back to the new row's sign cell, and row 2 keeps its stored
        // name.
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(4, 1));
        QCOMPARE(Grid()->TextMatrix(2, 2), QString::fromUtf8("收款凭证"));
        QCOMPARE(Grid()->NewRowIndex(), 4);
        // Esc on the untouched new row abandons it and ends add mode.
        Key(Qt::Key_Escape);
        // Four rows again: the header and the three demo categories.
        QCOMPARE(Grid()->Rows(), 4);
        GoTo(2, 2);
        Type(QStringLiteral("q"));
        QCOMPARE(Grid()->EditState(), 1);
    }

    // Another user stored the same sign meanwhile: the insert fails, nothing of the row is
    // kept, and the row is inserted (not updated under a rolled-back id) once put right.
    void failedSaveOfANewRowKeepsAddMode()
    {
        Open();
        // Written straight to the table, so the grid does not show it, and the typed sign below
        // collides with it only when the ledger is written.
        F().db->Execute(QStringLiteral("insert into dsign (i_id, cSign, ctext, itype, isignseq) values (9, 'Z', 'OTHER', 0, 9)"));
        Add();
        Type(QStringLiteral("z"));
        Key(Qt::Key_Tab);
        Type(QStringLiteral("mine"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        Key(Qt::Key_Up);
        QCOMPARE(Messages().size(), 1);
        // The message starts with a number and a space, followed by its description.
        QVERIFY(Messages().first().startsWith(QStringLiteral("3022 ")));
        QCOMPARE(F().messages->shown.first().title, QStringLiteral("提示"));
        QCOMPARE(Grid()->Row(), 3);
        // No id is left in column 0 from the failed insert.
        QCOMPARE(Grid()->TextMatrix(4, 0), QString());
        // Still adding: a key in another row is dropped.
        Type(QStringLiteral("q"));
        QCOMPARE(Grid()->EditState(), 0);
        QCoreApplication::processEvents(); // the queued escape goes before the next key
        // Back down to the new row, still open in add mode, to put the sign right.
        Key(Qt::Key_Down);
        GoTo(4, 1);
        Type(QStringLiteral("y"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        Key(Qt::Key_Up);
        QCOMPARE(Messages().size(), 1);
        // The corrected row is inserted at position 4, and the other user's row keeps its own
        // values.
        QVERIFY(Stored().contains(QStringLiteral("Y|MINE|0|4")));
        QVERIFY(Stored().contains(QStringLiteral("Z|OTHER|0|9")));
    }

    // The sign of a category in use cannot be changed; the stored sign comes back.
    void signInUseComesBack()
    {
        Open();
        // Row 1 holds 记, which the demo ledger reports as in use.
        GoTo(1, 1);
        Type(QStringLiteral("q"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        QCOMPARE(Messages(), QStringList{QString::fromUtf8("凭证类别已使用，不能修改凭证类别字！")});
        // The typed sign is replaced by the stored one, and the cursor stays in the sign column.
        QCOMPARE(Grid()->TextMatrix(1, 1), QString::fromUtf8("记"));
        QCOMPARE(Grid()->Col(), 1);
    }

    // The in-use marker stands for the row the editor itself moved to, so a sign edit started
    // without a character key (F2, an input method) is judged by that row's category.
    void markerFollowsTheEditorsOwnMoves_data()
    {
        // how picks the way the editor reaches the row; marker is whether the in-use picture shows
        // there; messages lists every box in order.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("row");        // where the sign is then typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sign");   // in that cell afterwards
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QStringList>("messages");
        const QString refused = QString::fromUtf8("凭证类别已使用，不能修改凭证类别字！");
        const QString guard = QString::fromUtf8("增加状态下，不能修改其他凭证类别！");
        QTest::newRow("marker: the new row opened from a category in use") << "add" << 4 << "b" << "B" << false
                                                                            << QStringList{};
        QTest::newRow("marker: back to the new row after the add-mode message")
            << "guard" << 4 << "b" << "B" << false << QStringList{guard};
        // Deleting 收 in row 2 brings 付, made in use by the test, up into row 2, so its sign edit
        // is refused after the delete confirmation.
        QTest::newRow("marker: the row that follows a deleted one is in use")
            << "delete" << 2 << "q" << QString::fromUtf8("付") << true
            << QStringList{QString::fromUtf8("    是否删除当前凭证类别？    \r\n\r\n  类别：收\r\n  名称：收款凭证"), refused};
    }

    void markerFollowsTheEditorsOwnMoves()
    {
        QFETCH(QString, how);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, sign);
        QFETCH(bool, marker);
        QFETCH(QStringList, messages);
        Open();
        // Picture1 is the in-use marker, visible while the current row's category is in use.
        auto *picture = m_form->findChild<QWidget *>(QStringLiteral("Picture1"));
        QVERIFY(picture->isVisible()); // row 1, 记, is in use
        if (how == QLatin1String("add")) {
            Add();
        } else if (how == QLatin1String("guard")) {
            // As after a failed save of the new row, which lets the user go on.
            Add();
            GoTo(1, 1);
            // Model row 0 is grid row 1, so this clicks the sign cell of 记.
            QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              Grid()->visualRect(Grid()->model()->index(0, 1)).center());
            // The click alone keeps the marker on the in-use row 1 before the guard sends the
            // cursor back.
            QVERIFY(picture->isVisible());
            Key(Qt::Key_F2);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZ"));
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
            QCoreApplication::processEvents();
        } else {
            // Marks 付 as in use with the same usage text as 记.
            F().ledger->usage.insert(QString::fromUtf8("付"), InUse);
            // Row 2 holds 收, which is not in use, so the marker hides.
            Key(Qt::Key_Down);
            QVERIFY(!picture->isVisible());
            // Answers the delete confirmation with Yes.
            F().messages->answers = {MsgAnswer::Yes};
            QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        }
        // Every way ends on the sign column of the row under test.
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(row, 1));
        QCOMPARE(picture->isVisible(), marker);
        // F2 opens the editor without a character key, so the judgement rests on the marker the
        // editor set.
        Key(Qt::Key_F2);
        QCOMPARE(Grid()->EditState(), 1);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        QCOMPARE(Grid()->TextMatrix(row, 1), sign);
        QCOMPARE(Messages(), messages);
    }

    // A command that selects the whole row (Col 0, the hidden id column) leaves the arrow keys
    // working: they go on from the row's first cell.
    void arrowsMoveOnFromAWholeRow_data()
    {
        // key is stored as an int and cast back to Qt::Key when pressed; to is the cell the arrow
        // must reach.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("to");   // row, column
        // A refused delete ends on the row's first cell, where the highlight then is.
        QTest::newRow("whole row: Down after a delete refused") << "refused" << int(Qt::Key_Down) << QPoint(2, 1);
        QTest::newRow("whole row: Right after a delete refused") << "refused" << int(Qt::Key_Right) << QPoint(1, 2);
        QTest::newRow("whole row: Down after a move by key") << "moved" << int(Qt::Key_Down) << QPoint(3, 1);
        QTest::newRow("whole row: Up after a move by key") << "moved" << int(Qt::Key_Up) << QPoint(1, 1);
    }

    void arrowsMoveOnFromAWholeRow()
    {
        QFETCH(QString, how);
        QFETCH(int, key);
        QFETCH(QPoint, to);
        Open();
        GoTo(1, 1);
        if (how == QLatin1String("refused")) {
            // Row 1, 记, is in use, so the delete is refused with the usage text.
            QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(Messages(), QStringList{InUse + QString::fromUtf8("不能删除！")});
        } else {
            // Ctrl+Down moves 记 to row 2 and selects the whole row, leaving Col at 0.
            Key(Qt::Key_Down, Qt::ControlModifier);
            QCOMPARE(Grid()->TextMatrix(2, 1), QString::fromUtf8("记"));
        }
        QCOMPARE(Grid()->Col(), how == QLatin1String("refused") ? 1 : 0);
        QCOMPARE(QApplication::focusWidget(), Grid());
        // From row 2 after the move, Down reaches row 3 and Up reaches row 1, both in column 1.
        Key(Qt::Key(key));
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), to);
    }

    // Ctrl+Up and Ctrl+Down are the order buttons for the keyboard; the grid keeps the focus.
    void orderKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("signs");
        QTest::addColumn<int>("row");
        // Two presses from row 1 move 记 past 收 and then past 付.
        QTest::newRow("order key: Ctrl+Down twice takes the category to the end")
            << int(Qt::Key_Down) << false << QStringList{"收", "付", "记"} << 3;
        QTest::newRow("order key: Ctrl+Up on the first row moves nothing")
            << int(Qt::Key_Up) << false << QStringList{"记", "收", "付"} << 1;
        // With an editor open the keys go to it, so neither press moves a row.
        QTest::newRow("order key: an open cell edit stays open, nothing moves")
            << int(Qt::Key_Down) << true << QStringList{"记", "收", "付"} << 1;
    }

    void orderKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, editing);
        QFETCH(QStringList, signs);
        QFETCH(int, row);
        Open();
        GoTo(1, 2);
        if (editing)
            Key(Qt::Key_F2);
        Key(Qt::Key(key), Qt::ControlModifier);
        Key(Qt::Key(key), Qt::ControlModifier);
        // The open editor survives both presses when editing.
        QCOMPARE(Grid()->EditState(), editing ? 1 : 0);
        QStringList shown;
        // Row 0 is the header, so signs are read from row 1 on.
        for (int r = 1; r < Grid()->Rows(); ++r)
            shown << Grid()->TextMatrix(r, 1);
        QCOMPARE(shown, signs);
        QCOMPARE(Grid()->Row(), row);
        // Only checked without an edit, since an open editor holds the focus.
        if (!editing)
            QCOMPARE(QApplication::focusWidget(), Grid());
    }

    // The marker stands for the category stored under the row, not for a sign typed over it:
    // a sign typed like one in use and refused as a duplicate can still be put right.
    void retypedSignIsJudgedByTheStoredCategory_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("stored");   // the row as stored once left
        // The unused 收 in row 2 keeps its name, type 1 and position 2 once its sign becomes P.
        QTest::newRow("stored sign: an unused category given an in-use sign by mistake") << false << 2
                                                                                       << "P|收款凭证|1|2";
        QTest::newRow("stored sign: the new row given an in-use sign by mistake") << true << 4 << "P|NEW|0|4";
    }

    void retypedSignIsJudgedByTheStoredCategory()
    {
        QFETCH(bool, newRow);
        QFETCH(int, row);
        QFETCH(QString, stored);
        Open();
        if (newRow) {
            Add();
            Grid()->SetTextMatrix(4, 2, QStringLiteral("NEW"));
        } else {
            // Reaching row 2 by the editor's own Down move sets the marker for 收, which is not in
            // use.
            GoTo(1, 1);
            Key(Qt::Key_Down);
        }
        Key(Qt::Key_F2);
        QVERIFY(Grid()->EditState() == 1);
        // Ctrl+A selects the editor's text, so the sign typed next replaces it.
        Key(Qt::Key_A, Qt::ControlModifier);
        // The sign goes in through TypeChinese rather than key presses.
        TypeChinese(Grid(), QString::fromUtf8("记"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        // The refusal is for a duplicate, not for a sign in use: the stored category under the row
        // is judged.
        QCOMPARE(Messages(), QStringList{QString::fromUtf8("凭证类别字不能重复！")});
        QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(row, 1));
        // Typing into the sign cell replaces the refused sign.
        Type(QStringLiteral("p"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        QCOMPARE(Grid()->TextMatrix(row, 1), QStringLiteral("P"));
        QCOMPARE(Messages().size(), 1);
        Key(Qt::Key_Up);
        QCOMPARE(Grid()->Row(), row - 1);
        // On failure the message lists every stored row.
        QVERIFY2(Stored().contains(stored), qPrintable(Stored().join(QLatin1Char(' '))));
    }

    void deleteActsOnTheStoredCategory_data()
    {
        QTest::addColumn<int>("row");
        // When not empty, this sign is typed and committed to the cell but not saved, because the
        // row is never left.
        QTest::addColumn<QString>("typedSign");   // an unsaved edit of the sign first
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("signs");   // stored afterwards
        QTest::addColumn<int>("rows");
        const QString confirm = QString::fromUtf8("    是否删除当前凭证类别？    \r\n\r\n  类别：收\r\n  名称：收款凭证");
        QTest::newRow("delete: No keeps the category") << 2 << "" << int(MsgAnswer::No) << confirm
                                                       << QStringList{"记", "收", "付"} << 4;
        QTest::newRow("delete: Yes deletes it") << 2 << "" << int(MsgAnswer::Yes) << confirm
                                                << QStringList{"记", "付"} << 3;
        // The confirmation still names 收, the stored category, not the typed P.
        QTest::newRow("delete: an unsaved sign edit does not aim it elsewhere")
            << 2 << "P" << int(MsgAnswer::Yes) << confirm << QStringList{"记", "付"} << 3;
        QTest::newRow("delete: a category in use is refused")
            << 1 << "" << int(MsgAnswer::Yes) << InUse + QString::fromUtf8("不能删除！") << QStringList{"记", "收", "付"} << 4;
    }

    void deleteActsOnTheStoredCategory()
    {
        QFETCH(int, row);
        QFETCH(QString, typedSign);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QStringList, signs);
        QFETCH(int, rows);
        Open();
        GoTo(row, 1);
        if (!typedSign.isEmpty()) {
            Type(typedSign);
            Key(Qt::Key_Return);
            QTRY_COMPARE(Grid()->EditState(), 0);
        }
        // The fake box answers the next question from this queue.
        F().messages->answers = {answer};
        QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Messages().value(Messages().size() - 1), message);
        // Only the confirmation text starts with spaces; it must default to No.
        if (message.startsWith(QLatin1Char(' ')))
            QCOMPARE(F().messages->shown.last().style, MsgStyle::YesNoDefaultNo);
        QStringList stored;
        for (const QString &r : Stored())
            stored << r.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(stored, signs);
        QCOMPARE(Grid()->Rows(), rows);
    }

    void deletingTheNewRowOnlyLeavesTheGrid()
    {
        Open();
        Add();
        Type(QString::fromUtf8("p"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        // No answer is queued, and the new row holds only a sign that was never saved.
        QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Grid()->Rows(), 4);
        QCOMPARE(Grid()->NewRowIndex(), 0);
        // Nothing reached the ledger: still the three demo categories.
        QCOMPARE(Stored().size(), 3);
        GoTo(2, 2);
        Type(QStringLiteral("q"));
        // Add mode ended with the row: typing elsewhere opens an editor again.
        QCOMPARE(Grid()->EditState(), 1); // add mode ended with the row
    }

    void movesAreSavedOnClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("voucherSeq");
        // With Yes the stored positions follow the grid and the voucher line of 记 takes position
        // 3; with No both keep 1.
        QTest::newRow("close: Yes renumbers categories and vouchers")
            << int(MsgAnswer::Yes) << QStringList{"收|1", "付|2", "记|3"} << 3;
        QTest::newRow("close: No writes nothing") << int(MsgAnswer::No) << QStringList{"记|1", "收|2", "付|3"} << 1;
    }

    void movesAreSavedOnClose()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, stored);
        QFETCH(int, voucherSeq);
        Open();
        // A chart account and one voucher line signed 记 at position 1, so renumbering has a
        // voucher to move.
        F().db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values ('1001', 'X', 1, 1)"));
        F().db->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, isignseq, ccode) "
                                       "values (1, 1, 1, ?, 1, '1001')"), {QString::fromUtf8("记")});
        GoTo(1, 1);
        QTest::mouseClick(Button("cmdDown"), Qt::LeftButton);
        // Two clicks take 记 from row 1 to row 3.
        QTest::mouseClick(Button("cmdDown"), Qt::LeftButton);
        QCOMPARE(Grid()->TextMatrix(3, 1), QString::fromUtf8("记"));
        QCOMPARE(Grid()->Row(), 3);
        // The last row stays below the new entry row's place: the open new row never moves.
        Add();
        GoTo(3, 1);
        QTest::mouseClick(Button("cmdDown"), Qt::LeftButton);
        // Row 4 is the open new row, so the down button on row 3 moves nothing; 记 stays put.
        QCOMPARE(Grid()->TextMatrix(4, 1), QString());
        // Esc drops the new row, so only the order change is left to ask about on close.
        Key(Qt::Key_Escape);
        GoTo(1, 1);
        F().messages->answers = {answer};
        Action("barExit")->trigger();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(Messages().last(), QString::fromUtf8("您已对凭证类别的顺序进行了调整，如果重新整理账簿中的凭证顺序，可能需要很长"
                                                      "时间，您确定账簿中的凭证顺序要按此顺序排列吗？"));
        QStringList seqs;
        for (const QString &r : Stored())
            seqs << r.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + r.section(QLatin1Char('|'), 3, 3);
        QCOMPARE(seqs, stored);
        QCOMPARE(F().db->QueryValue(QStringLiteral("select isignseq from GL_accvouch")).toInt(), voucherSeq);
    }

    void failedRenumberingKeepsTheWindowOpen()
    {
        Open();
        GoTo(1, 1);
        QTest::mouseClick(Button("cmdDown"), Qt::LeftButton);
        // Without the voucher table the renumbering on close fails.
        F().db->Execute(QStringLiteral("drop table GL_accvouch"));
        F().messages->answers = {MsgAnswer::Yes};
        Action("barExit")->trigger();
        QVERIFY(m_form->isVisible());
        QCOMPARE(F().messages->shown.last().title, QStringLiteral("提示"));
        QStringList seqs;
        for (const QString &r : Stored())
            seqs << r.section(QLatin1Char('|'), 3, 3);
        // The stored category positions stay 1, 2, 3: nothing of the failed renumbering is kept.
        QCOMPARE(seqs, (QStringList{"1", "2", "3"}));
        // Closing again without saving is still possible.
        F().messages->answers = {MsgAnswer::No};
        // Answering No skips the renumbering, and the window closes.
        Action("barExit")->trigger();
        QVERIFY(!m_form->isVisible());
    }

    void closingCommitsTheRowFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("stored");
        // Names are stored upper-cased, as "new name" becomes "NEW NAME".
        QTest::newRow("close: an edited name is saved") << "new name" << true << QString::fromUtf8("收|NEW NAME|1|2");
        // The name row 1 already holds is refused, so the close stops and row 2 keeps its stored
        // name.
        QTest::newRow("close: a name refused keeps the window on the row")
            << QString::fromUtf8("记账凭证") << false << QString::fromUtf8("收|收款凭证|1|2");
    }

    void closingCommitsTheRowFirst()
    {
        QFETCH(QString, name);
        QFETCH(bool, closes);
        QFETCH(QString, stored);
        Open();
        GoTo(2, 2);
        Key(Qt::Key_F2);
        // F2 on the name column opens a QLineEdit; clear and insert set the whole text at once.
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->clear();
        edit->insert(name);
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        Action("barExit")->trigger();
        // The window is hidden exactly when the close went through.
        QCOMPARE(!m_form->isVisible(), closes);
        QCOMPARE(Stored().at(1), stored);
        if (!closes)
            QCOMPARE(QPoint(Grid()->Row(), Grid()->Col()), QPoint(2, 2));
    }

    // A failure while the row is judged keeps the user on it and says number and description.
    void failureWhileLeavingKeepsTheRow()
    {
        Open();
        GoTo(2, 4);
        // The typed code replaces the cell's 1001.
        Type(QStringLiteral("1002"));
        // Ledger lookups now fail with this error number until it is reset.
        F().ledger->lookupFailure = DataErrorNumber::ConnectionLost;
        // Enter in the last column commits and moves on to the next row: the row is judged.
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        QCOMPARE(Grid()->Row(), 2);
        QCOMPARE(F().messages->shown.last().title, QStringLiteral("错误信息"));
        // The message starts with the error number and a space, followed by its description.
        QVERIFY(Messages().last().startsWith(QStringLiteral("3146 ")));
        // The failed row commit stored nothing; the old code is still there.
        QCOMPARE(Codes(QStringLiteral("收")), QStringList{"1001"});
        // Zero clears the failure, so the next row change commits normally.
        F().ledger->lookupFailure = 0;
        Key(Qt::Key_Down);
        QCOMPARE(Grid()->Row(), 3);
        // The retried commit stores only the typed code.
        QCOMPARE(Codes(QStringLiteral("收")), QStringList{"1002"});
    }

    // Ctrl+Enter in the accounts cell opens the reference; the chosen codes are appended.
    void referenceAppendsTheChosenAccounts()
    {
        Open();
        GoTo(2, 4);
        ModalDriver modals;
        // The handler is registered before the key that opens the dialog; it types a code into the
        // dialog's focused widget and confirms it with Return.
        const auto reference = modals.OnNext<QDialog>([](QDialog *dialog) {
            QTest::keyClicks(dialog->focusWidget(), QStringLiteral("100201"));
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        Key(Qt::Key_Return, Qt::ControlModifier);
        // seen shows that a QDialog really opened and the handler ran.
        QVERIFY(reference->seen);
        // The chosen code is appended after the cell's 1001 with a comma.
        QCOMPARE(Grid()->TextMatrix(2, 4), QStringLiteral("1001,100201"));
        // The window is reactivated after the dialog, as after the type popup, so the grid gets
        // the focus back.
        m_form->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), Grid());
        Key(Qt::Key_Down);
        // Leaving the row stores both codes.
        QCOMPARE(Codes(QStringLiteral("收")), (QStringList{"1001", "100201"}));
    }
};

// Generates main, which creates the application object and runs the slots of TestGridEntry.
QTEST_MAIN(TestGridEntry)
#include "tst_gridentry.moc"
