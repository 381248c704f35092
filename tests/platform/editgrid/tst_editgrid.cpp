/*
 * Tests EditGrid through a real, shown widget the way the category editor drives it. Grid row 0 is
 * the horizontal header, and grid row r is model row r - 1, so Rows() counts the header. init
 * builds a fresh five-column grid for every test and cleanup destroys it. Fill loads three
 * tab-separated rows, and LayOutAsCategories adds a hidden column 0, a pick list in column 3 and a
 * reference column 4. Handlers answer the grid's signals by writing through pointer arguments: key
 * codes, cell text, edit results, leave cancels and focus columns. The tests check how those
 * answers steer editing, navigation and new-row tracking.
 */
#include "EditGrid.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

using vcat::EditGrid;

// The grid's contract as the editor uses it, through the real widget.
class TestEditGrid : public QObject {
    Q_OBJECT

private:
    // Created in init and reset in cleanup, so no test sees another test's rows, handlers or
    // column settings.
    std::unique_ptr<EditGrid> m_grid;

    // A grid laid out like the category grid, with three data rows.
    void Fill()
    {
        // Cutting back to the header alone makes the three added rows grid rows 1 to 3, so Rows()
        // is 4.
        m_grid->SetRows(1);
        // Each row's cells are the sequence, sign, name, restriction and accounts. Row 1 ends with
        // an empty accounts cell.
        for (const char *row : {" 1\t记\t记账凭证\t无限制\t", " 2\t收\t收款凭证\t借方必有\t1001",
                                " 3\t付\t付款凭证\t贷方必有\t1001,1002"})
            m_grid->AddItem(QString::fromUtf8(row));
    }

    // Column kinds as the category grid has them: 3 a pick list, 4 with a reference button.
    void LayOutAsCategories()
    {
        Fill();
        // A width of 0 hides column 0. Column 3 allows up to 30 characters and column 4 up to 255.
        m_grid->SetColWidth(0, 0);
        m_grid->SetColumnInput(3, 30, vcat::GridInput::PickList);
        m_grid->SetColumnInput(4, 255, vcat::GridInput::Reference);
        // The list is filled again by this handler each time it is needed, always with the same
        // three items in the same order.
        connect(m_grid.get(), &EditGrid::FillList, this, [](int, int, vcat::GridList *list) {
            for (const char *item : {"无限制", "借方必有", "贷方必有"})
                list->AddItem(QString::fromUtf8(item));
        });
    }

    void GoTo(int row, int col)
    {
        m_grid->SetRow(row);
        m_grid->SetCol(col);
        // Focus is given back after the move so that the following keys reach the grid itself.
        m_grid->SetFocus();
    }

    // Types as a user does: the first key reaches the grid and opens the editor, the rest go
    // to whatever has the focus then.
    void TypeOnGrid(const QString &text)
    {
        if (text.isEmpty())
            return;
        // Only a key pressed on the grid opens the editor. After that the focus widget is the
        // editor, so the rest of the text must be sent to it.
        QTest::keyClicks(m_grid.get(), text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }

    // Returns the sign column of every data row, starting at 1 to leave out the header.
    QStringList Signs() const
    {
        QStringList signs;
        for (int r = 1; r < m_grid->Rows(); ++r)
            signs << m_grid->TextMatrix(r, 1);
        return signs;
    }

    // Opens the editor of a cell as a double-click does and types Latin text into it.
    QLineEdit *TypeInto(int row, int col, const QString &text)
    {
        m_grid->SetRow(row);
        m_grid->SetCol(col);
        // edit() opens the editor without any key press. The focus widget is then the editor, or
        // null is returned when the editor is not a QLineEdit.
        m_grid->edit(m_grid->currentIndex());
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (edit) {
            // The whole text is selected first so the typed text replaces it instead of being
            // inserted into it.
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        return edit;
    }

private slots:
    void init()
    {
        m_grid = std::make_unique<EditGrid>();
        m_grid->SetCols(5);
        // Column 1 takes 2 characters and columns 2 to 4 take 14. The tests on length limits rely
        // on column 1's limit of 2.
        for (int c = 1; c <= 4; ++c)
            m_grid->SetColumnInput(c, c == 1 ? 2 : 14, vcat::GridInput::PlainText, 1);
        m_grid->resize(600, 300);
        m_grid->show();
        // Key and mouse events only reach the grid once its window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
        m_grid->activateWindow();
        m_grid->SetFocus();
    }

    void cleanup() { m_grid.reset(); }

    void rowsOneRemovesEveryDataRow()
    {
        Fill();
        // Three data rows plus the header make 4. After SetRows(1) the current row falls to the
        // header, and the model has no rows at all because the header is not a model row.
        QCOMPARE(m_grid->Rows(), 4);
        m_grid->SetRow(2);
        m_grid->SetRows(1);
        QCOMPARE(m_grid->Rows(), 1);
        QCOMPARE(m_grid->Row(), 0);
        QCOMPARE(m_grid->rowCount(), 0);
    }

    // Text is split at tabs with empty cells kept in their place. Missing trailing cells stay
    // empty: "9\tA" fills two cells and leaves three empty.
    void addItemSplitsTheRowTextAtTabs_data()
    {
        QTest::addColumn<QString>("rowText");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("tab text: five cells") << QString::fromUtf8(" 7\t转\t转账凭证\t凭证必有\t1001,1002")
                                              << QStringList{" 7", "转", "转账凭证", "凭证必有", "1001,1002"};
        QTest::newRow("tab text: empty cells kept in place") << QStringLiteral("\t\t\tX\t")
                                                             << QStringList{"", "", "", "X", ""};
        QTest::newRow("tab text: short text leaves the rest empty") << QStringLiteral("9\tA")
                                                                    << QStringList{"9", "A", "", "", ""};
    }

    void addItemSplitsTheRowTextAtTabs()
    {
        QFETCH(QString, rowText);
        QFETCH(QStringList, cells);
        Fill();
        m_grid->AddItem(rowText);
        // The added text becomes grid row 4, after Fill's three rows.
        QCOMPARE(m_grid->Rows(), 5);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(m_grid->TextMatrix(4, c), cells.at(c));
    }

    void rowZeroIsTheHeader()
    {
        Fill();
        // Writing to row 0 writes the header item, whether through SetText on the current cell or
        // through SetTextMatrix.
        m_grid->SetRow(0);
        m_grid->SetCol(2);
        m_grid->SetText(QString::fromUtf8("类别名称"));
        m_grid->SetTextMatrix(0, 3, QString::fromUtf8("限制类型"));
        QCOMPARE(m_grid->horizontalHeaderItem(2)->text(), QString::fromUtf8("类别名称"));
        QCOMPARE(m_grid->TextMatrix(0, 3), QString::fromUtf8("限制类型"));
        QCOMPARE(m_grid->TextMatrix(1, 2), QString::fromUtf8("记账凭证"));
        // Setting alignment 4 while on the header centres the header text.
        m_grid->SetCellAlignment(4);
        QCOMPARE(Qt::Alignment(m_grid->horizontalHeaderItem(2)->textAlignment()), Qt::AlignCenter);
    }

    void widthZeroHidesAColumn()
    {
        m_grid->SetColWidth(0, 0);
        m_grid->SetColWidth(1, 700);
        QVERIFY(m_grid->isColumnHidden(0));
        QCOMPARE(m_grid->ColWidth(0), 0);
        QVERIFY(!m_grid->isColumnHidden(1));
        // The width is given in twips and converted to pixels for this grid by TwipsToPxX. Any
        // width other than 0 shows the column again.
        QCOMPARE(m_grid->columnWidth(1), vcat::TwipsToPxX(700, m_grid.get()));
        m_grid->SetColWidth(0, 300);
        QVERIFY(!m_grid->isColumnHidden(0));
    }

    void columnAlignmentReachesEveryCell()
    {
        // Alignment set before the rows exist still reaches the cells added later. Alignment 1
        // gives left and vertically centred, 7 gives right and vertically centred. item(0, 2) is
        // grid row 1.
        m_grid->SetColAlignment(2, 1);
        Fill();
        QCOMPARE(Qt::Alignment(m_grid->item(0, 2)->textAlignment()), Qt::AlignLeft | Qt::AlignVCenter);
        m_grid->SetColAlignment(2, 7);
        QCOMPARE(Qt::Alignment(m_grid->item(2, 2)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
    }

    // Moving row 1 to 3 shifts the rest up, giving 收, 付, 记. The header row cannot be moved, and
    // target 4 lies past the last row 3, so both are refused and the order stays.
    void rowPositionMovesOneRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("signs");
        QTest::newRow("position: first row down by one") << 1 << 2 << QStringList{"收", "记", "付"};
        QTest::newRow("position: last row up by one") << 3 << 2 << QStringList{"记", "付", "收"};
        QTest::newRow("position: first row to the end shifts the rest") << 1 << 3 << QStringList{"收", "付", "记"};
        QTest::newRow("position: header row cannot move") << 0 << 2 << QStringList{"记", "收", "付"};
        QTest::newRow("position: past the end is refused") << 1 << 4 << QStringList{"记", "收", "付"};
    }

    void rowPositionMovesOneRow()
    {
        QFETCH(int, row);
        QFETCH(int, to);
        QFETCH(QStringList, signs);
        Fill();
        m_grid->SetRow(1);
        m_grid->SetRowPosition(row, to);
        QCOMPARE(Signs(), signs);
        // The current row stays 1 whichever row was moved.
        QCOMPARE(m_grid->Row(), 1);
    }

    void removeItemTakesOneRow()
    {
        Fill();
        m_grid->SetRow(3);
        m_grid->RemoveItem(3);
        QCOMPARE(Signs(), (QStringList{"记", "收"}));
        // With the last row removed, the current row falls back to the new last row.
        QCOMPARE(m_grid->Row(), 2);
    }

    void colSelSelectsTheWholeRow()
    {
        Fill();
        m_grid->SetRow(2);
        m_grid->SetCol(0);
        m_grid->SetColSel(4);
        const QModelIndexList selected = m_grid->selectionModel()->selectedIndexes();
        // From column 0 to column 4 on grid row 2, the selection covers five cells, all in model
        // row 1.
        QCOMPARE(selected.size(), 5);
        for (const QModelIndex &index : selected)
            QCOMPARE(index.row(), 1);
    }

    void keyPressCanDropAKey()
    {
        Fill();
        m_grid->SetRow(1);
        m_grid->SetCol(2);
        QList<int> seen;
        // The handler gets the key code through a pointer. An unshifted A arrives as 'a', and
        // setting the code to 0 drops the key, so no editor opens.
        connect(m_grid.get(), &EditGrid::KeyPress, this, [&seen](int *keyCode) {
            seen << *keyCode;
            *keyCode = 0;
        });
        QTest::keyClick(m_grid.get(), Qt::Key_A, Qt::NoModifier);
        QCOMPARE(seen, QList<int>{'a'});
        QCOMPARE(m_grid->EditState(), 0);
    }

    // A result of -1 means the handler leaves res alone, and an empty replacement leaves the text
    // alone. Result 0 restores the cell's old text 记账凭证, while result 1 or no answer keeps what
    // was typed.
    void afterCellEditDecidesWhatTheCellKeeps_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("kept");
        QTest::newRow("after edit: untouched text is kept") << -1 << QString() << "NEW";
        QTest::newRow("after edit: handler's text is kept") << -1 << "NORMAL" << "NORMAL";
        QTest::newRow("after edit: result 1 keeps the text") << 1 << QString() << "NEW";
        QTest::newRow("after edit: result 0 puts the old text back") << 0 << QString() << QString::fromUtf8("记账凭证");
    }

    void afterCellEditDecidesWhatTheCellKeeps()
    {
        QFETCH(int, result);
        QFETCH(QString, replacement);
        QFETCH(QString, kept);
        Fill();
        QString seenInCell;
        int seenRow = 0, seenCol = 0;
        connect(m_grid.get(), &EditGrid::AfterCellEdit, this,
                [&, this](QString *text, int *res, int row, int col) {
                    // When AfterCellEdit runs, the cell already holds the new text, as the check
                    // against NEW below shows.
                    seenInCell = m_grid->TextMatrix(row, col);
                    seenRow = row;
                    seenCol = col;
                    if (!replacement.isEmpty())
                        *text = replacement;
                    if (result >= 0)
                        *res = result;
                });
        QLineEdit *edit = TypeInto(1, 2, QStringLiteral("NEW"));
        QVERIFY(edit);
        QCOMPARE(m_grid->EditState(), 1);
        // Ending the edit can finish after the key event is handled, so QTRY waits for EditState
        // to fall to 0.
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(m_grid->EditState(), 0);
        QCOMPARE(seenInCell, QStringLiteral("NEW"));
        QCOMPARE(seenRow, 1);
        QCOMPARE(seenCol, 2);
        QCOMPARE(m_grid->TextMatrix(1, 2), kept);
    }

    void maxLengthLimitsTyping()
    {
        Fill();
        QLineEdit *edit = TypeInto(1, 1, QStringLiteral("ABC"));
        QVERIFY(edit);
        // Column 1's limit of 2 stops the third character.
        QCOMPARE(edit->text(), QStringLiteral("AB"));
    }

    void pickListOffersTheFillListItems()
    {
        Fill();
        m_grid->SetColumnInput(3, 30, vcat::GridInput::PickList);
        connect(m_grid.get(), &EditGrid::FillList, this, [](int, int, vcat::GridList *list) {
            for (const char *item : {"无限制", "借方必有", "贷方必有"})
                list->AddItem(QString::fromUtf8(item));
        });
        m_grid->SetRow(1);
        m_grid->SetCol(3);
        m_grid->edit(m_grid->currentIndex());
        // A pick-list column edits through a QComboBox child. It starts on the cell's current
        // text, and index 2 commits 贷方必有.
        auto *combo = m_grid->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), QString::fromUtf8("无限制"));
        combo->setCurrentIndex(2);
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_COMPARE(m_grid->EditState(), 0);
        QCOMPARE(m_grid->TextMatrix(1, 3), QString::fromUtf8("贷方必有"));
    }

    void referenceButtonHandsTheTextOver()
    {
        Fill();
        m_grid->SetColumnInput(4, 255, vcat::GridInput::Reference);
        QString seenInCell;
        // The cell already holds the editor's uncommitted text when the handler runs. The
        // handler's change goes back to both the editor and the cell, and the row counts as
        // edited.
        connect(m_grid.get(), &EditGrid::ReferenceClick, this, [&, this](QString *text, int row, int col) {
            seenInCell = m_grid->TextMatrix(row, col);
            *text += QStringLiteral(",1002");
        });
        m_grid->SetRow(1);
        m_grid->SetCol(4);
        m_grid->edit(m_grid->currentIndex());
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        QTest::keyClicks(edit, QStringLiteral("1001"));
        auto *button = m_grid->findChild<QToolButton *>(QStringLiteral("referenceButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(seenInCell, QStringLiteral("1001"));
        QCOMPARE(edit->text(), QStringLiteral("1001,1002"));
        QCOMPARE(m_grid->TextMatrix(1, 4), QStringLiteral("1001,1002"));
        QVERIFY(m_grid->RowEdited(1));
    }

    void highLightOffPaintsTheSelectionAsTheCells()
    {
        // With highlight 0 the highlight colour equals the base colour, so the selection is not
        // visible. Highlight 1 restores the application palette's colour.
        m_grid->SetHighLight(0);
        QCOMPARE(m_grid->palette().color(QPalette::Highlight), m_grid->palette().color(QPalette::Base));
        m_grid->SetHighLight(1);
        QCOMPARE(m_grid->palette().color(QPalette::Highlight), QApplication::palette(m_grid.get()).color(QPalette::Highlight));
    }

    void beforeRowLeaveCanKeepTheUserOnAnEditedRow()
    {
        Fill();
        QList<int> left;
        int cancelWith = 1;
        // A nonzero cancel keeps the user on the row and puts the focus on the given column. The
        // signal is raised only for edited rows, so row 2 is judged each time the user leaves it,
        // and the untouched row 3 is never judged.
        connect(m_grid.get(), &EditGrid::BeforeRowLeave, this, [&](int *cancel, int row, int *focusCol) {
            left << row;
            *cancel = cancelWith;
            *focusCol = 4;
        });
        QLineEdit *edit = TypeInto(2, 2, QStringLiteral("X"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(m_grid->EditState(), 0);
        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        QCOMPARE(left, QList<int>{2});
        QCOMPARE(m_grid->Row(), 2);
        QCOMPARE(m_grid->Col(), 4);

        cancelWith = 0;
        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        QCOMPARE(left, (QList<int>{2, 2}));
        QCOMPARE(m_grid->Row(), 3);
        // A row left untouched raises nothing.
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(left.size(), 2);
    }

    // Each way of abandoning the untouched new row raises NewRowCancel exactly once and resets
    // NewRowIndex to 0.
    void newRowAbandonedRaisesNewRowCancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("new row: Esc on the untouched row") << "esc";
        QTest::newRow("new row: removed by RemoveItem") << "remove";
        QTest::newRow("new row: cleared by Rows 1") << "rows";
    }

    void newRowAbandonedRaisesNewRowCancel()
    {
        QFETCH(QString, how);
        Fill();
        QSignalSpy cancelled(m_grid.get(), &EditGrid::NewRowCancel);
        // AddNewRow appends grid row 4 with this text and makes it current at column 1.
        m_grid->AddNewRow(QString::fromUtf8("\t\t\t无限制\t"), {});
        QCOMPARE(m_grid->Rows(), 5);
        QCOMPARE(m_grid->Row(), 4);
        QCOMPARE(m_grid->Col(), 1);
        QCOMPARE(m_grid->NewRowIndex(), 4);
        if (how == "esc")
            QTest::keyClick(m_grid.get(), Qt::Key_Escape);
        else if (how == "remove")
            m_grid->RemoveItem(4);
        else
            m_grid->SetRows(1);
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(m_grid->NewRowIndex(), 0);
    }

    // A row whose save failed stays pending: the grid only forgets its marks when the
    // handler says the row was handed over.
    void rowLeftUnsavedKeepsItsMarks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("raisedAgain");
        QTest::addColumn<int>("cancelsWhenRemoved");
        QTest::newRow("leave: failed save keeps the new row new") << vcat::RowLeave::Unsaved << 1 << 1;
        QTest::newRow("leave: saved row becomes ordinary") << vcat::RowLeave::Saved << 0 << 0;
    }

    void rowLeftUnsavedKeepsItsMarks()
    {
        QFETCH(int, answer);
        QFETCH(int, raisedAgain);
        QFETCH(int, cancelsWhenRemoved);
        Fill();
        QSignalSpy cancelled(m_grid.get(), &EditGrid::NewRowCancel);
        QList<int> left;
        connect(m_grid.get(), &EditGrid::BeforeRowLeave, this, [&](int *cancel, int row, int *) {
            left << row;
            *cancel = answer;
        });
        m_grid->AddNewRow(QString::fromUtf8("\t\t\t无限制\t"), {});
        QLineEdit *edit = TypeInto(4, 1, QStringLiteral("Z"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(m_grid->EditState(), 0);
        // Moving up from the edited new row 4 to row 3 raises the leave signal for row 4.
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(m_grid->Row(), 3);
        QCOMPARE(left, QList<int>{4});
        // Back on the row and away again: a pending row is judged once more.
        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(left.size(), 1 + raisedAgain);
        m_grid->RemoveItem(4);
        QCOMPARE(cancelled.count(), cancelsWhenRemoved);
    }

    // An edit finished in another row while a new row is open: the handler sends the user to
    // the new row and abandons the edit. Whether the edit ends by a click on another row or by
    // Enter, the handler's move wins and the abandoned edit leaves nothing behind.
    void handlersMoveWinsOverTheUsersTarget_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("handler move: edit ended by a click on another row") << "click";
        QTest::newRow("handler move: edit ended by Enter") << "enter";
        QTest::newRow("handler move: edit ended by Tab") << "tab";
    }

    void handlersMoveWinsOverTheUsersTarget()
    {
        QFETCH(QString, how);
        // The handler's move during the end of an edit must not make Qt warn about closeEditor.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("closeEditor")));
        Fill();
        m_grid->AddNewRow(QString::fromUtf8("\t\t\t无限制\t"), {});
        QSignalSpy cancelled(m_grid.get(), &EditGrid::NewRowCancel);
        QList<int> left;
        connect(m_grid.get(), &EditGrid::BeforeRowLeave, this, [&](int *, int row, int *) { left << row; });
        // For edits outside the new row, the handler queues an escape and then moves to column 1
        // of the new row, which is Rows() - 1 = 4.
        connect(m_grid.get(), &EditGrid::AfterCellEdit, this, [this](QString *, int *, int row, int) {
            const int newRow = m_grid->Rows() - 1;
            if (row == newRow)
                return;
            m_grid->QueueEscape();
            m_grid->SetRow(newRow);
            m_grid->SetCol(1);
            m_grid->SetFocus();
        });
        QLineEdit *edit = TypeInto(2, 2, QStringLiteral("X"));
        QVERIFY(edit);
        if (how == "click") {
            const QRect cell = m_grid->visualRect(m_grid->model()->index(2, 2));
            QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        } else {
            QTest::keyClick(edit, how == "enter" ? Qt::Key_Return : Qt::Key_Tab);
        }
        QTRY_COMPARE(m_grid->EditState(), 0);
        // The queued escape and the moves are posted events, so the event loop has to run before
        // the checks.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(m_grid->Row(), 5 - 1);
        QCOMPARE(m_grid->Col(), 1);
        // Grid row 4 is model row 3.
        QCOMPARE(m_grid->currentIndex().row(), 3);
        // The abandoned edit leaves row 2 unchanged and unedited, so no leave signal is raised for
        // it.
        QCOMPARE(left, QList<int>{});
        QCOMPARE(m_grid->TextMatrix(2, 2), QString::fromUtf8("收款凭证"));
        QVERIFY(!m_grid->RowEdited(2));
        // The queued escape reached the untouched new row and left it alone.
        QCOMPARE(m_grid->NewRowIndex(), 4);
        QCOMPARE(cancelled.count(), 0);
    }

    // The queued escape abandons an edit that is open when it arrives, and only that.
    void queuedEscapeAbandonsTheOpenEdit()
    {
        Fill();
        m_grid->AddNewRow(QString::fromUtf8("\t\t\t无限制\t"), {});
        QSignalSpy edited(m_grid.get(), &EditGrid::AfterCellEdit);
        m_grid->SetRow(2);
        m_grid->SetCol(2);
        // The handler queues an escape on the key that opens the editor. The editor opens, then
        // the escape arrives and closes it without raising AfterCellEdit.
        connect(m_grid.get(), &EditGrid::KeyPress, this, [this](int *) { m_grid->QueueEscape(); });
        QTest::keyClick(m_grid.get(), Qt::Key_Q);
        QCOMPARE(m_grid->EditState(), 1);
        QTRY_COMPARE(m_grid->EditState(), 0);
        QCOMPARE(edited.count(), 0);
        QCOMPARE(m_grid->TextMatrix(2, 2), QString::fromUtf8("收款凭证"));
        QCOMPARE(m_grid->NewRowIndex(), 4);
    }

    void keyboardEntryMovesOn_data()
    {
        // x is the row and y the column. Enter in column 2 moves to column 3. Tab or Enter from
        // column 4 goes to column 1 of the next row, and the row is judged only when something was
        // typed. Shift+Tab from column 1 goes back to column 4 of the row above. The last cell of
        // the last row stays put.
        QTest::addColumn<QPoint>("start");     // x row, y column
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QString>("cell");      // text of the start cell afterwards
        QTest::addColumn<QList<int>>("left");   // rows BeforeRowLeave was raised for
        const int none = Qt::NoModifier;
        QTest::newRow("enter: typed name commits and goes to the type")
            << QPoint(1, 2) << "ab" << int(Qt::Key_Return) << none << QPoint(1, 3) << "ab" << QList<int>{};
        QTest::newRow("enter: without an edit moves on like tab")
            << QPoint(1, 1) << "" << int(Qt::Key_Return) << none << QPoint(1, 2) << QString::fromUtf8("记") << QList<int>{};
        QTest::newRow("tab: typed sign commits and goes to the name")
            << QPoint(2, 1) << "X" << int(Qt::Key_Tab) << none << QPoint(2, 2) << "X" << QList<int>{};
        QTest::newRow("tab: from the accounts on to the sign of the next row")
            << QPoint(1, 4) << "" << int(Qt::Key_Tab) << none << QPoint(2, 1) << "" << QList<int>{};
        QTest::newRow("tab: typed accounts commit and the row is judged on the way")
            << QPoint(1, 4) << "1001" << int(Qt::Key_Tab) << none << QPoint(2, 1) << "1001" << QList<int>{1};
        QTest::newRow("enter: typed accounts commit and go to the next row")
            << QPoint(2, 4) << "1002" << int(Qt::Key_Return) << none << QPoint(3, 1) << "1002" << QList<int>{2};
        QTest::newRow("shift-tab: from the sign back to the accounts above")
            << QPoint(2, 1) << "" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QPoint(1, 4)
            << QString::fromUtf8("收") << QList<int>{};
        QTest::newRow("tab: the last cell of the last row stays")
            << QPoint(3, 4) << "" << int(Qt::Key_Tab) << none << QPoint(3, 4) << "1001,1002" << QList<int>{};
    }

    void keyboardEntryMovesOn()
    {
        QFETCH(QPoint, start);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, end);
        QFETCH(QString, cell);
        QFETCH(QList<int>, left);
        LayOutAsCategories();
        QList<int> seen;
        connect(m_grid.get(), &EditGrid::BeforeRowLeave, this, [&seen](int *, int row, int *) { seen << row; });
        GoTo(start.x(), start.y());
        TypeOnGrid(typed);
        // An empty typed string opens no editor, so the key below goes to the grid itself.
        QCOMPARE(m_grid->EditState(), typed.isEmpty() ? 0 : 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(m_grid->EditState(), 0);
        QCOMPARE(QPoint(m_grid->Row(), m_grid->Col()), end);
        // The view's current index must match the grid's row, shifted by one for the header.
        QCOMPARE(m_grid->currentIndex(), m_grid->model()->index(end.x() - 1, end.y()));
        QCOMPARE(m_grid->TextMatrix(start.x(), start.y()), cell);
        QCOMPARE(seen, left);
    }

    void escAbandonsTheEdit_data()
    {
        QTest::addColumn<int>("col");
        QTest::newRow("esc: plain text cell") << 2;
        QTest::newRow("esc: accounts cell with its button") << 4;
    }

    void escAbandonsTheEdit()
    {
        QFETCH(int, col);
        LayOutAsCategories();
        QSignalSpy edited(m_grid.get(), &EditGrid::AfterCellEdit);
        // Row 2 holds 收款凭证 in column 2 and 1001 in column 4.
        const QString before = m_grid->TextMatrix(2, col);
        GoTo(2, col);
        TypeOnGrid(QStringLiteral("zz"));
        QCOMPARE(m_grid->EditState(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(m_grid->EditState(), 0);
        QCOMPARE(m_grid->TextMatrix(2, col), before);
        QCOMPARE(edited.count(), 0);
        QVERIFY(!m_grid->RowEdited(2));
        QCOMPARE(QPoint(m_grid->Row(), m_grid->Col()), QPoint(2, col));
        QCOMPARE(m_grid->Rows(), 4);
    }

    void pickListOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("pick list: space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("pick list: alt+down") << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("pick list: F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    }

    void pickListOpensFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        LayOutAsCategories();
        GoTo(1, 3);
        // Space, Alt+Down and F4 each open both the editor and its popup.
        QTest::keyClick(m_grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_grid->EditState(), 1);
        auto *combo = m_grid->findChild<QComboBox *>();
        QVERIFY(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        // Choosing with the keyboard: down to the next item, Enter takes it and ends the edit,
        // Enter moves on.
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        // Enter in the popup takes the item and ends the edit at once. The next Enter is pressed
        // on the grid and moves on to column 4.
        QCOMPARE(m_grid->EditState(), 0);
        QCOMPARE(m_grid->TextMatrix(1, 3), QString::fromUtf8("借方必有"));
        QTest::keyClick(m_grid.get(), Qt::Key_Return);
        QCOMPARE(m_grid->Col(), 4);
    }

    // On a list whose popup is closed the arrows move between cells; they never step the value.
    void arrowsOnAClosedListMoveOn()
    {
        LayOutAsCategories();
        GoTo(1, 3);
        // F2 opens the combo editor without opening its popup.
        QTest::keyClick(m_grid.get(), Qt::Key_F2);
        QCOMPARE(m_grid->EditState(), 1);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QComboBox *>(editor));
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(m_grid->EditState(), 0);
        QCOMPARE(m_grid->Row(), 2);
        QCOMPARE(m_grid->TextMatrix(1, 3), QString::fromUtf8("无限制"));
        QVERIFY(!m_grid->RowEdited(1));
    }

    // Esc in the open list closes the list and nothing else; a second Esc ends the edit, the
    // value unchanged, and no editor is handed to the grid that it does not know.
    void escClosesTheOpenList()
    {
        LayOutAsCategories();
        GoTo(1, 3);
        QTest::keyClick(m_grid.get(), Qt::Key_F2);
        auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(combo);
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        // The warning check is armed only after the popup is open, so it covers just the two Esc
        // presses.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(m_grid->EditState(), 1);
        QTest::keyClick(combo, Qt::Key_Escape);
        QTRY_COMPARE(m_grid->EditState(), 0);
        QCOMPARE(m_grid->TextMatrix(1, 3), QString::fromUtf8("无限制"));
    }

    void downWithoutAltLeavesThePickListClosed()
    {
        LayOutAsCategories();
        GoTo(1, 3);
        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        QCOMPARE(m_grid->EditState(), 0);
        QCOMPARE(m_grid->Row(), 2);
    }

    // Without typing, the handler appends to the cell's 1001. While typing, it appends to the
    // typed 1003.
    void referenceOpensWithCtrlEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::newRow("reference: ctrl+enter on the cell") << "" << "1001,1002";
        QTest::newRow("reference: ctrl+enter while typing") << "1003" << "1003,1002";
    }

    void referenceOpensWithCtrlEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        LayOutAsCategories();
        QList<QPoint> asked;
        connect(m_grid.get(), &EditGrid::ReferenceClick, this, [&asked](QString *text, int row, int col) {
            asked << QPoint(row, col);
            *text += QStringLiteral(",1002");
        });
        GoTo(2, 4);
        TypeOnGrid(typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        // Ctrl+Enter raises ReferenceClick exactly once, for the current cell.
        QCOMPARE(asked, QList<QPoint>{QPoint(2, 4)});
        QCOMPARE(m_grid->TextMatrix(2, 4), cell);
        QVERIFY(m_grid->RowEdited(2));
        // The row stays current: choosing accounts is not leaving the row.
        QCOMPARE(m_grid->Row(), 2);
    }

    // Rows travel as TAB-joined texts: a TAB or a line break inside a cell would shift the
    // columns at the next load.
    void controlCharactersNeverEnterACell_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("control: tab pasted into a name") << 2 << "A\tB" << "AB";
        QTest::newRow("control: line breaks pasted into a name") << 2 << "C\r\nD\n" << "CD";
        QTest::newRow("control: tab pasted into the accounts") << 4 << "1001\t,1002" << "1001,1002";
        QTest::newRow("control: bell and escape pasted") << 2 << "E\aF\x1b" << "EF";
        // The length limit counts UTF-16 units: a character that does not fit whole goes whole.
        QTest::newRow("limit: an emoji past the sign's limit is not cut in half") << 1 << "A😀" << "A";
        QTest::newRow("limit: an emoji that fits stays whole") << 1 << "😀" << "😀";
    }

    void controlCharactersNeverEnterACell()
    {
        QFETCH(int, col);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        LayOutAsCategories();
        GoTo(1, col);
        QTest::keyClick(m_grid.get(), Qt::Key_F2);
        QCOMPARE(m_grid->EditState(), 1);
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->selectAll();
        QApplication::clipboard()->setText(pasted);
        // The comparison confirms the clipboard holds the text before the paste relies on it.
        QCOMPARE(QApplication::clipboard()->text(), pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), kept);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(m_grid->EditState(), 0);
        QCOMPARE(m_grid->TextMatrix(1, col), kept);
    }

    void controlCharactersInAReferenceAnswerAreDropped()
    {
        LayOutAsCategories();
        connect(m_grid.get(), &EditGrid::ReferenceClick, this,
                [](QString *text, int, int) { *text = QStringLiteral("1001\t1002\n"); });
        GoTo(1, 4);
        QTest::keyClick(m_grid.get(), Qt::Key_Return, Qt::ControlModifier);
        // The handler's answer is filtered the same way typed or pasted text is: "1001\t1002\n" is
        // stored as 10011002.
        QCOMPARE(m_grid->TextMatrix(1, 4), QStringLiteral("10011002"));
    }

    void rowChangeOnlyForTheUsersMoves()
    {
        Fill();
        QSignalSpy changed(m_grid.get(), &EditGrid::RowChange);
        m_grid->SetRow(1);
        m_grid->SetRow(3);
        // Moves made by the program through SetRow raise no RowChange; only the key press below
        // raises one.
        QCOMPARE(changed.count(), 0);
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_grid->Row(), 2);
    }

    void mouseUpReportsButtonAndWindowPosition()
    {
        Fill();
        QSignalSpy released(m_grid.get(), &EditGrid::MouseUp);
        const QRect cell = m_grid->visualRect(m_grid->model()->index(1, 2));
        QTest::mouseClick(m_grid->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
        QCOMPARE(released.count(), 1);
        const QPoint expected = m_grid->viewport()->mapTo(m_grid->window(), cell.center());
        // Argument 0 is the button, and Qt::RightButton has the value 2. Arguments 2 and 3 are the
        // click point mapped from the viewport into the window's coordinates.
        QCOMPARE(released.at(0).at(0).toInt(), 2);
        QCOMPARE(released.at(0).at(2).toInt(), expected.x());
        QCOMPARE(released.at(0).at(3).toInt(), expected.y());
    }
};

QTEST_MAIN(TestEditGrid)
#include "tst_editgrid.moc"
