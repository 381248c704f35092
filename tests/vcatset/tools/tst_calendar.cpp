// The accounting calendar frmKJYL: layout, the twelve periods as the ledger gives them, closing.
#include "CalendarLedger.h"
#include "ModalDriver.h"
#include "ScreenScale.h"
#include "Tools.h"
#include "Twips.h"
#include "basVcat.h"
#include "frmKJYL.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace vcat;
using namespace vcat::test;

namespace {

using Calendar = std::function<QDate(qint16, qint16)>;
using Asked = QList<QPair<qint16, qint16>>;

} // namespace

// Registers the calendar function type so it can be a QTest data column.
Q_DECLARE_METATYPE(Calendar)

namespace {

// What the grid shows: one list of three texts per row.
QList<QStringList> GridTexts(const QTableWidget *grid)
{
    // Reads every cell, so each cell of the grid must hold an item.
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c)
            row << grid->item(r, c)->text();
        rows << row;
    }
    return rows;
}

// The 24 questions the form is expected to ask: for periods 0 to 11, the start date (which 0) and
// then the end date (which 1).
Asked PeriodsInOrder()
{
    Asked asked;
    for (qint16 p = 0; p < 12; ++p)
        asked << qMakePair(p, qint16(0)) << qMakePair(p, qint16(1));
    return asked;
}

} // namespace

// Each test gets a fresh CalendarLedger with no base, serving the natural months of 2003; only
// PeriodDate, LanguageFactor and OperatingDate answer, and any other ledger call throws
// std::logic_error from Base().
class TestCalendar : public QObject {
    Q_OBJECT

    std::shared_ptr<CalendarLedger> m_ledger;

private slots:
    void init()
    {
        m_ledger = std::make_shared<CalendarLedger>();
        m_ledger->calendar = MonthsOf(2003);
        basVcat::SetLedger(m_ledger);
    }
    void cleanup() { basVcat::ReleaseAll(); }

    void windowLayout()
    {
        frmKJYL form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("会计日历"));
        QVERIFY(ScreenAtExpectedScale());
        // The exit button's row below the grid: 90 twips, the button, 90 twips.
        QCOMPARE(form.size(), QSize(TwipsToPxX(2985), TwipsToPxY(3240 + 90 + 348 + 90)));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!form.parentWidget());

        QTableWidget *grid = form.MsGrid1;
        QCOMPARE(grid->geometry(), TwipsRect(0, 0, 2985, 3240, &form));
        // A header row and the twelve periods.
        QCOMPARE(grid->rowCount(), 13);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->font().pointSize(), 9);
        // The columns take 500 + 1080 + 1080 = 2660 of the grid's 2985 twips.
        QCOMPARE(grid->columnWidth(0), TwipsToPxX(500, &form));
        QCOMPARE(grid->columnWidth(1), TwipsToPxX(1080, &form));
        QCOMPARE(grid->columnWidth(2), TwipsToPxX(1080, &form));
        QCOMPARE(grid->rowHeight(0), TwipsToPxY(400, &form));
        // The twelve periods fit without scrolling.
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        QCOMPARE(grid->rowViewportPosition(12) + grid->rowHeight(12) <= grid->viewport()->height(), true);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        for (int r = 0; r < 13; ++r) {
            for (int c = 0; c < 3; ++c) {
                QTableWidgetItem *item = grid->item(r, c);
                QCOMPARE(Qt::Alignment(item->textAlignment()), Qt::AlignCenter);
                QCOMPARE(item->flags().testFlag(Qt::ItemIsEditable), false);
                // Only the body is selectable; row 0 and column 0 are the fixed cells.
                QCOMPARE(item->flags().testFlag(Qt::ItemIsSelectable), r > 0 && c > 0);
            }
        }
        // init sets no operating date, so nothing is marked and the first period's start cell is
        // current.
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 1);

        QPushButton *button = form.Command1;
        QCOMPARE(button->text(), QStringLiteral("退出"));
        // Right-aligned 90 twips from the edge: x = 2985 − 90 − 948 = 1947, top at 3240 + 90 =
        // 3330.
        QCOMPARE(button->geometry(), TwipsRect(2985 - 90 - 948, 3240 + 90, 948, 348, &form));
        QVERIFY(button->isDefault());
        QCOMPARE(form.focusWidget(), button);
        // Focus starts on 退出, and Tab moves on to the grid.
        QCOMPARE(button->nextInFocusChain(), grid);
    }

    // What the user sees of 退出: all of it, inside the window and clear of its edges and of
    // the grid, at every scale the suite runs at.
    void exitButtonInsideTheWindow()
    {
        QVERIFY(ScreenAtExpectedScale());
        frmKJYL form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect button = form.Command1->geometry();
        // The button must lie at least 2 pixels inside every window edge.
        const QRect inner = form.rect().adjusted(2, 2, -2, -2);
        QVERIFY2(inner.contains(button), qPrintable(QStringLiteral("button %1,%2 %3x%4 in a window of %5x%6")
                                                        .arg(button.x()).arg(button.y()).arg(button.width())
                                                        .arg(button.height()).arg(form.width()).arg(form.height())));
        // And wholly below the grid.
        QVERIFY(button.top() > form.MsGrid1->geometry().bottom());
        // Its text is not cut either.
        const QFontMetrics metrics(form.Command1->font());
        // Text height and width must both be smaller than the button.
        QVERIFY(metrics.height() < button.height());
        QVERIFY(metrics.horizontalAdvance(form.Command1->text()) < button.width());
    }

    void operatingPeriodIsMarked_data()
    {
        QTest::addColumn<QDate>("operatingDate");
        QTest::addColumn<int>("marked");   // row; 0 none
        QTest::newRow("operating date: mid-May marks period 05") << QDate(2003, 5, 7) << 5;
        // MonthsOf(2003) makes period index p the month p + 1, shown in row p + 1, so the marked
        // row equals the month number.
        QTest::newRow("operating date: first day of the year marks period 01") << QDate(2003, 1, 1) << 1;
        // 31 August is the end of period index 7, so end dates count as inside their period.
        QTest::newRow("operating date: last day of a period marks that period") << QDate(2003, 8, 31) << 8;
        QTest::newRow("operating date: last day of the year marks period 12") << QDate(2003, 12, 31) << 12;
        // A date outside all twelve periods, or an invalid one, marks no row.
        QTest::newRow("operating date: another year marks nothing") << QDate(2004, 1, 1) << 0;
        QTest::newRow("operating date: none marks nothing") << QDate() << 0;
    }

    void operatingPeriodIsMarked()
    {
        QFETCH(QDate, operatingDate);
        QFETCH(int, marked);
        m_ledger->operatingDate = operatingDate;
        frmKJYL form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QTableWidget *grid = form.MsGrid1;
        // The unmarked colour comes from a body cell in column 1: row 2 when row 1 is the marked
        // one, else row 1.
        const QColor plain = grid->item(marked == 1 ? 2 : 1, 1)->background().color();
        for (int r = 1; r < 13; ++r) {
            for (int c = 0; c < 3; ++c) {
                const QTableWidgetItem *item = grid->item(r, c);
                const bool mark = r == marked;
                // Bold marks all three cells of the row, the period number included; for unmarked
                // rows the background is checked only in the date columns.
                QVERIFY2(item->font().bold() == mark, qPrintable(QStringLiteral("row %1 col %2").arg(r).arg(c)));
                if (mark) {
                    QVERIFY(item->background().style() != Qt::NoBrush);
                    QVERIFY(item->background().color() != plain);
                    // The marked cell's tooltip names the operating date in the same yyyy.MM.dd
                    // form as the grid.
                    QVERIFY(item->toolTip().contains(operatingDate.toString(QStringLiteral("yyyy.MM.dd"))));
                } else if (c > 0) {
                    QCOMPARE(item->background().style(), Qt::NoBrush);
                }
            }
        }
        // The keyboard starts where the eye does: the marked period's start is the current and
        // selected cell (the first period's when none is marked), and an arrow moves on from it.
        const int start = marked ? marked : 1;
        QCOMPARE(grid->currentRow(), start);
        QCOMPARE(grid->currentColumn(), 1);
        QCOMPARE(grid->selectedItems(), QList<QTableWidgetItem *>{grid->item(start, 1)});
        QTest::keyClick(&form, Qt::Key_Tab);
        QCOMPARE(form.focusWidget(), grid);
        // From row 12 the test presses Up, as Down has no row to go to.
        QTest::keyClick(form.MsGrid1, start < 12 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(grid->currentRow(), start < 12 ? start + 1 : start - 1);
    }

    void periodsAsTheLedgerGivesThem_data()
    {
        QTest::addColumn<Calendar>("calendar");
        QTest::addColumn<QList<QStringList>>("expected");   // header row, then rows 1, 2 and 12

        // Period numbers, months and days are zero-padded to two digits, and dates read
        // yyyy.MM.dd.
        QTest::newRow("natural months: single-digit months and days keep two digits")
            << MonthsOf(2003)
            << QList<QStringList>{{"期间", "开始日期", "结束日期"}, {"01", "2003.01.01", "2003.01.31"},
                                  {"02", "2003.02.01", "2003.02.28"}, {"12", "2003.12.01", "2003.12.31"}};
        // Periods may run into the next year; the form shows whatever dates the ledger gives.
        QTest::newRow("fiscal year from April: dates across two years")
            << Calendar([](qint16 p, qint16 which) {
                   const QDate first = QDate(2024, 4, 1).addMonths(p);
                   return which == 0 ? first : first.addMonths(1).addDays(-1);
               })
            << QList<QStringList>{{"期间", "开始日期", "结束日期"}, {"01", "2024.04.01", "2024.04.30"},
                                  {"02", "2024.05.01", "2024.05.31"}, {"12", "2025.03.01", "2025.03.31"}};
        // Index 11 starts 28 × 11 = 308 days after 4 January 2021, on 8 November, and ends 27 days
        // later on 5 December; the thirteenth period is never asked for.
        QTest::newRow("calendar of thirteen four-week periods: only twelve are listed")
            << Calendar([](qint16 p, qint16 which) {
                   const QDate first = QDate(2021, 1, 4).addDays(28 * p);
                   return which == 0 ? first : first.addDays(27);
               })
            << QList<QStringList>{{"期间", "开始日期", "结束日期"}, {"01", "2021.01.04", "2021.01.31"},
                                  {"02", "2021.02.01", "2021.02.28"}, {"12", "2021.11.08", "2021.12.05"}};
        // Year 999 is padded to four digits.
        QTest::newRow("four-digit year also before 1000")
            << Calendar([](qint16 p, qint16 which) { return QDate(999, p + 1, which == 0 ? 1 : 9); })
            << QList<QStringList>{{"期间", "开始日期", "结束日期"}, {"01", "0999.01.01", "0999.01.09"},
                                  {"02", "0999.02.01", "0999.02.09"}, {"12", "0999.12.01", "0999.12.09"}};
    }

    void periodsAsTheLedgerGivesThem()
    {
        QFETCH(Calendar, calendar);
        QFETCH(QList<QStringList>, expected);
        m_ledger->calendar = calendar;
        frmKJYL form;
        // The form is never shown, so the grid must be filled while the form is constructed.
        const QList<QStringList> rows = GridTexts(form.MsGrid1);
        QCOMPARE(rows.size(), 13);
        QCOMPARE((QList<QStringList>{rows.at(0), rows.at(1), rows.at(2), rows.at(12)}), expected);
        QStringList periods;
        for (int r = 1; r < 13; ++r)
            periods << rows.at(r).at(0);
        QCOMPARE(periods, (QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}));
        // Indexes 0 to 11, twice a row, start date first.
        QCOMPARE(m_ledger->asked, PeriodsInOrder());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close: Enter presses the default button") << "enter";
        QTest::newRow("close: Esc presses the cancel button") << "esc";
        QTest::newRow("close: a click on 退出") << "click";
        QTest::newRow("close: the close box") << "closebox";
    }

    void closing()
    {
        QFETCH(QString, how);
        ModalDriver modals(ModalDriver::Others::Close);
        const auto calendar = modals.OnNext<frmKJYL>(
            [how](frmKJYL *form) {
                QWidget *focus = form->focusWidget();
                // The keys go to the focused widget, which windowLayout shows starts as 退出, the
                // default button.
                if (how == QLatin1String("enter"))
                    QTest::keyClick(focus, Qt::Key_Return);
                else if (how == QLatin1String("esc"))
                    QTest::keyClick(focus, Qt::Key_Escape);
                else if (how == QLatin1String("click"))
                    QTest::mouseClick(form->Command1, Qt::LeftButton);
                else
                    form->close();
            });
        // Each way of closing must end ShowCalendar with no modal window left active.
        basVcat::ShowCalendar();
        QVERIFY(calendar->seen);
        QVERIFY(!calendar->leftOpen);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void everyOpeningReadsTheDatesAnew()
    {
        QList<QStringList> first, second;
        ModalDriver modals(ModalDriver::Others::Close);
        const auto firstVisit = modals.OnNext<frmKJYL>([&first](frmKJYL *form) { first = GridTexts(form->MsGrid1); });
        basVcat::ShowCalendar();
        // The ledger's calendar changes while the window is closed.
        m_ledger->calendar = MonthsOf(2004);
        modals.OnNext<frmKJYL>([&second](frmKJYL *form) {
            second = GridTexts(form->MsGrid1);
            QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
        });
        basVcat::ShowCalendar();
        QVERIFY(firstVisit->seen);
        QCOMPARE(first.value(2), (QStringList{"02", "2003.02.01", "2003.02.28"}));
        // 2004 is a leap year, so February ending on the 29th shows the second opening read the
        // ledger again.
        QCOMPARE(second.value(2), (QStringList{"02", "2004.02.01", "2004.02.29"}));
        // Two openings, 24 questions each, nothing kept from the first.
        QCOMPARE(m_ledger->asked, PeriodsInOrder() + PeriodsInOrder());
    }
};

// QTEST_MAIN starts a full QApplication, which the shown windows need.
QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
