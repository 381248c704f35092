/*
 * Exercises EditGrid through the real widget. Row 0 stands for the header, so data row r is model
 * row r-1 and Rows() is rowCount()+1. init builds a fresh, shown and focused grid for each case,
 * and Fill adds three data rows. The checks cover the row and column calls, and the signals whose
 * handlers change the grid by writing through pointer arguments: KeyPress, AfterCellEdit,
 * BeforeRowLeave, ReferenceClick and FillList.
 */
#include "EditGrid.h"
#include "Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

using vcat::EditGrid;

// The grid's contract as the editor uses it, through the real widget.
class TestEditGrid : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that cleanup can destroy it and init can rebuild it, which keeps any
    // state from carrying between cases.
    std::unique_ptr<EditGrid> m_grid;

    // A grid laid out like the category grid, with three data rows.
    void Fill()
    {
        // Only the header is left, so the three rows become data rows 1-3 and Rows() becomes 4.
        m_grid->SetRows(1);
        // Each text is split at its tabs into columns 0-4; column 1 holds the sign that Signs
        // reads.
        for (const char *row : {" 1\t记\t记账凭证\t无限制\t", " 2\t收\t收款凭证\t借方必有\t1001",
                                " 3\t付\t付款凭证\t贷方必有\t1001,1002"})
            m_grid->AddItem(QString::fromUtf8(row));
    }

    QStringList Signs() const
    {
        QStringList signs;
        // Starts at 1 to skip the header; after Fill it returns {"记","收","付"} in display order.
        for (int r = 1; r < m_grid->Rows(); ++r)
            signs << m_grid->TextMatrix(r, 1);
        return signs;
    }

    // Opens the editor of a cell as a double-click does and types Latin text into it.
    QLineEdit *TypeInto(int row, int col, const QString &text)
    {
        m_grid->SetRow(row);
        m_grid->SetCol(col);
        // Opening the editor on the current index gives it focus, which is how the line edit is
        // found; the result is null when the focused widget is no QLineEdit.
        m_grid->edit(m_grid->currentIndex());
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (edit) {
            // Selecting first makes the typed text replace the cell text rather than add to it.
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
        for (int c = 1; c <= 4; ++c)
            m_grid->SetColumnInput(c, c == 1 ? 2 : 14, vcat::GridInput::PlainText, 1);
        m_grid->resize(600, 300);
        m_grid->show();
        // Key clicks and focusWidget only reach the grid once its window is exposed and active.
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
        m_grid->activateWindow();
        m_grid->SetFocus();
    }

    void cleanup() { m_grid.reset(); }

    void rowsOneRemovesEveryDataRow()
    {
        Fill();
        QCOMPARE(m_grid->Rows(), 4);
        m_grid->SetRow(2);
        // With the current row at 2, SetRows(1) drops every data row and moves the current row
        // back to 0.
        m_grid->SetRows(1);
        QCOMPARE(m_grid->Rows(), 1);
        QCOMPARE(m_grid->Row(), 0);
        // rowCount 0 shows that the header is not a model row.
        QCOMPARE(m_grid->rowCount(), 0);
    }

    void addItemSplitsTheRowTextAtTabs_data()
    {
        QTest::addColumn<QString>("rowText");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("tab text: five cells") << QString::fromUtf8(" 7\t转\t转账凭证\t凭证必有\t1001,1002")
                                              << QStringList{" 7", "转", "转账凭证", "凭证必有", "1001,1002"};
        // Leading empty fields keep their places, so X lands in column 3 and not column 0.
        QTest::newRow("tab text: empty cells kept in place") << QStringLiteral("\t\t\tX\t")
                                                             << QStringList{"", "", "", "X", ""};
        // Missing trailing fields read back as empty strings.
        QTest::newRow("tab text: short text leaves the rest empty") << QStringLiteral("9\tA")
                                                                    << QStringList{"9", "A", "", "", ""};
    }

    void addItemSplitsTheRowTextAtTabs()
    {
        QFETCH(QString, rowText);
        QFETCH(QStringList, cells);
        Fill();
        m_grid->AddItem(rowText);
        // Appended after Fill's three rows, the new row is row 4.
        QCOMPARE(m_grid->Rows(), 5);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(m_grid->TextMatrix(4, c), cells.at(c));
    }

    void rowZeroIsTheHeader()
    {
        Fill();
        // Because the current row is 0, SetText writes the header item for column 2.
        m_grid->SetRow(0);
        m_grid->SetCol(2);
        m_grid->SetText(QString::fromUtf8("类别名称"));
        m_grid->SetTextMatrix(0, 3, QString::fromUtf8("限制类型"));
        QCOMPARE(m_grid->horizontalHeaderItem(2)->text(), QString::fromUtf8("类别名称"));
        QCOMPARE(m_grid->TextMatrix(0, 3), QString::fromUtf8("限制类型"));
        QCOMPARE(m_grid->TextMatrix(1, 2), QString::fromUtf8("记账凭证"));
        // On the header row, alignment 4 centres the header item.
        m_grid->SetCellAlignment(4);
        QCOMPARE(Qt::Alignment(m_grid->horizontalHeaderItem(2)->textAlignment()), Qt::AlignCenter);
    }

    void widthZeroHidesAColumn()
    {
        // Width 0 hides the column, ColWidth reports 0 for it, and any later nonzero width shows
        // it again.
        m_grid->SetColWidth(0, 0);
        m_grid->SetColWidth(1, 700);
        QVERIFY(m_grid->isColumnHidden(0));
        QCOMPARE(m_grid->ColWidth(0), 0);
        QVERIFY(!m_grid->isColumnHidden(1));
        // Widths are given in twips and converted to pixels for this widget.
        QCOMPARE(m_grid->columnWidth(1), vcat::TwipsToPxX(700, m_grid.get()));
        m_grid->SetColWidth(0, 300);
        QVERIFY(!m_grid->isColumnHidden(0));
    }

    void columnAlignmentReachesEveryCell()
    {
        // Set before Fill, the alignment still reaches rows added later; item(0,2) is data row 1.
        // The second call, with value 7, reaches rows that already exist.
        m_grid->SetColAlignment(2, 1);
        Fill();
        QCOMPARE(Qt::Alignment(m_grid->item(0, 2)->textAlignment()), Qt::AlignLeft | Qt::AlignVCenter);
        m_grid->SetColAlignment(2, 7);
        QCOMPARE(Qt::Alignment(m_grid->item(2, 2)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
    }

    void rowPositionMovesOneRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("signs");
        // SetRowPosition(row, to) moves one row and shifts the rows in between, so 1 to 3 gives
        // {收,付,记}. Row 0, and a target of 4 when Rows() is 4, leave the order as it was.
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
        // The current row stays at index 1 and does not follow the moved row.
        QCOMPARE(m_grid->Row(), 1);
    }

    void removeItemTakesOneRow()
    {
        Fill();
        m_grid->SetRow(3);
        // When the current last row is removed, the current row becomes the new last row, 2.
        m_grid->RemoveItem(3);
        QCOMPARE(Signs(), (QStringList{"记", "收"}));
        QCOMPARE(m_grid->Row(), 2);
    }

    void colSelSelectsTheWholeRow()
    {
        Fill();
        m_grid->SetRow(2);
        m_grid->SetCol(0);
        // From column 0 on row 2, SetColSel(4) selects five cells, all in model row 1.
        m_grid->SetColSel(4);
        const QModelIndexList selected = m_grid->selectionModel()->selectedIndexes();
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
        // The key code arrives by pointer: an unshifted A is seen as 'a'. Writing 0 drops the key,
        // so no editor opens and EditState stays 0.
        connect(m_grid.get(), &EditGrid::KeyPress, this, [&seen](int *keyCode) {
            seen << *keyCode;
            *keyCode = 0;
        });
        QTest::keyClick(m_grid.get(), Qt::Key_A, Qt::NoModifier);
        QCOMPARE(seen, QList<int>{'a'});
        QCOMPARE(m_grid->EditState(), 0);
    }

    void afterCellEditDecidesWhatTheCellKeeps_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("kept");
        // A result of -1 leaves *res untouched. Keeping the text is the default, and only 0
        // restores the old text.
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
                    // By the time the signal is raised, the cell already holds the typed text.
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
        QTest::keyClick(edit, Qt::Key_Return);
        // QTRY waits because the commit can finish only after further events are processed.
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
        // The 2-character limit on column 1 cuts "ABC" to "AB".
        QCOMPARE(edit->text(), QStringLiteral("AB"));
    }

    void pickListOffersTheFillListItems()
    {
        Fill();
        // The column now edits through a combo box that FillList fills when editing opens, with
        // its first item preselected.
        m_grid->SetColumnInput(3, 30, vcat::GridInput::PickList);
        connect(m_grid.get(), &EditGrid::FillList, this, [](int, int, vcat::GridList *list) {
            for (const char *item : {"无限制", "借方必有", "贷方必有"})
                list->AddItem(QString::fromUtf8(item));
        });
        m_grid->SetRow(1);
        m_grid->SetCol(3);
        m_grid->edit(m_grid->currentIndex());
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
        // The handler sees the uncommitted typed text. What it appends goes into both the editor
        // and the cell, and it marks row 1 as edited.
        QCOMPARE(seenInCell, QStringLiteral("1001"));
        QCOMPARE(edit->text(), QStringLiteral("1001,1002"));
        QCOMPARE(m_grid->TextMatrix(1, 4), QStringLiteral("1001,1002"));
        QVERIFY(m_grid->RowEdited(1));
    }

    void highLightOffPaintsTheSelectionAsTheCells()
    {
        // Highlight off paints selected cells in the base colour; 1 restores the application's
        // highlight colour.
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
        // Raised only when leaving an edited row. A nonzero cancel keeps the user on that row and
        // moves focus to *focusCol.
        connect(m_grid.get(), &EditGrid::BeforeRowLeave, this, [&](int *cancel, int row, int *focusCol) {
            left << row;
            *cancel = cancelWith;
            *focusCol = 4;
        });
        QLineEdit *edit = TypeInto(2, 2, QStringLiteral("X"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(m_grid->EditState(), 0);
        // The move is refused: the row stays 2 and the column becomes 4.
        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        QCOMPARE(left, QList<int>{2});
        QCOMPARE(m_grid->Row(), 2);
        QCOMPARE(m_grid->Col(), 4);

        cancelWith = 0;
        // With cancel 0 the move goes through, after row 2 was asked about a second time.
        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        QCOMPARE(left, (QList<int>{2, 2}));
        QCOMPARE(m_grid->Row(), 3);
        // A row left untouched raises nothing.
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(left.size(), 2);
    }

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
        // The new row is appended as row 4, made current at column 1 and recorded in NewRowIndex.
        // Each of the three ways of dropping it raises NewRowCancel once and resets NewRowIndex to
        // 0.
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

    void rowChangeOnlyForTheUsersMoves()
    {
        Fill();
        QSignalSpy changed(m_grid.get(), &EditGrid::RowChange);
        // Moves made in code raise no RowChange; only the user's Up from row 3 to row 2 does.
        m_grid->SetRow(1);
        m_grid->SetRow(3);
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
        // Model row 1 is data row 2. Argument 0 is the button, and arguments 2 and 3 are the click
        // mapped to window coordinates, not viewport ones.
        QTest::mouseClick(m_grid->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
        QCOMPARE(released.count(), 1);
        const QPoint expected = m_grid->viewport()->mapTo(m_grid->window(), cell.center());
        QCOMPARE(released.at(0).at(0).toInt(), 2);
        QCOMPARE(released.at(0).at(2).toInt(), expected.x());
        QCOMPARE(released.at(0).at(3).toInt(), expected.y());
    }
};

// A full QApplication is needed for the widgets, focus and key events.
QTEST_MAIN(TestEditGrid)
#include "tst_editgrid.moc"
