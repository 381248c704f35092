// The tool launchers of basVcat, and the editor's commands that open them.
#include "CalendarLedger.h"
#include "EditorFixture.h"
#include "ModalDriver.h"
#include "RecordingCalculator.h"
#include "Tools.h"
#include "frmKJYL.h"
#include "frmVCAT.h"

#include <QMenu>
#include <QTableWidget>
#include <QtTest>

using namespace vcat;
using namespace vcat::test;

namespace {

// Every calculator the launcher shows receives these three calls last and in this order, after any
// place calls, so the data rows append them to their expected list.
const QStringList StartAndCaption = {QStringLiteral("StartValue 0"), QStringLiteral("Caption 计算器"),
                                     QStringLiteral("Show")};

} // namespace

// Each test swaps basVcat's calculator factory for one that records into m_log, so the tests check
// the calls a launcher makes instead of opening a real calculator.
class TestToolsLaunch : public QObject {
    Q_OBJECT

    CalculatorLog m_log;

    // Clearing the log before installing the factory keeps counts and calls from an earlier test
    // out of this one. The lambda captures this, so cleanup resets the factory before the test
    // object goes away.
    void RecordCalculators()
    {
        m_log = {};
        basVcat::SetCalculatorFactory([this] { return std::make_unique<RecordingCalculator>(m_log); });
    }

private slots:
    void init() { RecordCalculators(); }
    void cleanup()
    {
        // Both steps run after every test, so even a failed test leaves no recording factory
        // behind for the next one.
        basVcat::SetCalculatorFactory({});
        basVcat::ReleaseAll();
    }

    // A zero left or top, whether integer, floating or negative zero, sends no place call. Any
    // other value, even a negative one or one below one half, is sent after rounding half to even,
    // so 1200.5 stays 1200 and 1201.5 becomes 1202.
    void calculatorSettings_data()
    {
        QTest::addColumn<QVariant>("left");
        QTest::addColumn<QVariant>("top");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("place: both left out") << QVariant() << QVariant() << StartAndCaption;
        QTest::newRow("place: 0 leaves both untouched") << QVariant(0) << QVariant(0) << StartAndCaption;
        QTest::newRow("place: 0.0 as well") << QVariant(0.0) << QVariant(-0.0) << StartAndCaption;
        QTest::newRow("place: left only") << QVariant(1200) << QVariant(0) << QStringList{"Left 1200"} + StartAndCaption;
        QTest::newRow("place: top only") << QVariant() << QVariant(900) << QStringList{"Top 900"} + StartAndCaption;
        QTest::newRow("place: both, left first") << QVariant(1200) << QVariant(900)
                                                 << QStringList{"Left 1200", "Top 900"} + StartAndCaption;
        QTest::newRow("place: negative is a place too") << QVariant(-300) << QVariant() << QStringList{"Left -300"} + StartAndCaption;
        QTest::newRow("place: halves round to even") << QVariant(1200.5) << QVariant(1201.5)
                                                     << QStringList{"Left 1200", "Top 1202"} + StartAndCaption;
        QTest::newRow("place: a fraction below one half is still a place") << QVariant(0.25) << QVariant()
                                                                           << QStringList{"Left 0"} + StartAndCaption;
        // Text that holds a number counts like the number, so "720" places the calculator and "0"
        // does not.
        QTest::newRow("place: numbers as text") << QVariant("720") << QVariant("0") << QStringList{"Left 720"} + StartAndCaption;
    }

    void calculatorSettings()
    {
        QFETCH(QVariant, left);
        QFETCH(QVariant, top);
        QFETCH(QStringList, calls);
        // The launcher is given this widget and must pass its native window id to the calculator
        // as owner.
        QWidget owner;
        basVcat::ShowCalculator(&owner, left, top);
        QCOMPARE(m_log.calls, calls);
        QCOMPARE(m_log.owner, owner.winId());
        // One creation and one destruction per call show that ShowCalculator both shows and tears
        // down the calculator before it returns.
        QCOMPARE(m_log.created, 1);
        QCOMPARE(m_log.destroyed, 1);
    }

    void aFreshCalculatorEveryTime()
    {
        QWidget owner;
        basVcat::ShowCalculator(&owner);
        // Only left is given here, and the top that is left out yields no Top call.
        basVcat::ShowCalculator(&owner, 1440);
        QCOMPARE(m_log.created, 2);
        QCOMPARE(m_log.destroyed, 2);
        // The second call's place does not come from the first calculator.
        QCOMPARE(m_log.calls, StartAndCaption + QStringList{"Left 1440"} + StartAndCaption);
    }

    // The F9 shortcut goes through the same launcher without a place, once per key press.
    void editorOpensAFreshCalculatorOnEveryF9()
    {
        EditorFixture fixture;
        frmVCAT form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keySequence(&form, QKeySequence(Qt::Key_F9));
        QTest::keySequence(&form, QKeySequence(Qt::Key_F9));
        QCOMPARE(m_log.created, 2);
        QCOMPARE(m_log.destroyed, 2);
        QCOMPARE(m_log.calls, StartAndCaption + StartAndCaption);
        // Focus must return to the editor once each calculator is gone.
        QVERIFY(QApplication::activeWindow() == &form);
        form.done(QDialog::Accepted);
        basVcat::ReleaseEditorState();
    }

    // Each tool is opened by its shortcut and by two named commands. Names starting with F are
    // sent as key sequences, and the rest are triggered through CommandAction.
    void editorOpensTheTools_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("calendar");
        QTest::newRow("editor: F9 the calculator") << "F9" << false;
        QTest::newRow("editor: barCalc the calculator") << "barCalc" << false;
        QTest::newRow("editor: rightCalc the calculator") << "rightCalc" << false;
        QTest::newRow("editor: F7 the calendar") << "F7" << true;
        QTest::newRow("editor: barCale the calendar") << "barCale" << true;
        QTest::newRow("editor: rightCale the calendar") << "rightCale" << true;
    }

    void editorOpensTheTools()
    {
        QFETCH(QString, how);
        QFETCH(bool, calendar);
        EditorFixture fixture;
        // The calendar asks the editor's ledger for its dates.
        auto ledger = std::make_shared<CalendarLedger>();
        ledger->calendar = MonthsOf(2010);
        ledger->base = fixture.ledger;
        basVcat::SetLedger(ledger);
        frmVCAT form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QStringList calendarRows;
        // Modals other than the expected one are closed. The calendar visit reads two grid cells,
        // checks that the window has no parent, and presses Return to dismiss it.
        ModalDriver modals(ModalDriver::Others::Close);
        std::shared_ptr<ModalDriver::Visit> seen;
        if (calendar) {
            seen = modals.OnNext<frmKJYL>(
                [&calendarRows](frmKJYL *w) {
                    // Row 1 column 1 and row 12 column 2 are expected to hold the first and last
                    // dates of 2010.
                    calendarRows << w->MsGrid1->item(1, 1)->text() << w->MsGrid1->item(12, 2)->text();
                    QVERIFY(!w->parentWidget());
                    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                });
        }
        if (how.startsWith(QLatin1Char('F')))
            QTest::keySequence(&form, QKeySequence(how));
        else
            form.CommandAction(how)->trigger();

        if (calendar) {
            QVERIFY(seen->seen);
            QCOMPARE(calendarRows, (QStringList{"2010.01.01", "2010.12.31"}));
            // The calendar queries the ledger 24 times for 2010, and it must make no calculator
            // calls.
            QCOMPARE(ledger->asked.size(), 24);
            QVERIFY(m_log.calls.isEmpty());
        } else {
            // The editor leaves the place to the calculator.
            QCOMPARE(m_log.calls, StartAndCaption);
            QCOMPARE(m_log.owner, form.winId());
            QVERIFY(ledger->asked.isEmpty());
        }
        // No message may be shown on either path, and the editor stays open after the tool closes.
        QVERIFY(fixture.messages->shown.isEmpty());
        QVERIFY(form.isVisible());
        form.done(QDialog::Accepted);
        basVcat::ReleaseEditorState();
    }
};

// Builds a main that creates the application object and runs every private slot, with init and
// cleanup around each one.
QTEST_MAIN(TestToolsLaunch)
#include "tst_tools_launch.moc"
