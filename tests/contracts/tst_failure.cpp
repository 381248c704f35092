/*
 * Tests Guarded, which runs a piece of work and passes anything it throws to a report callback as
 * a Failure with a number and a description. The data-driven case throws a DataError, a
 * std::exception and an int, and checks the number and text each one gives. Two further cases show
 * that work which finishes returns true and reports nothing, and that a report which throws is
 * contained.
 */
#include "DataError.h"
#include "Failure.h"

#include <QTest>

#include <functional>
#include <stdexcept>

using namespace vcat;

// QFETCH and addColumn need the column type registered as a metatype, so std::function can be a
// test data column only after this.
Q_DECLARE_METATYPE(std::function<void()>)

// Whatever a piece of work throws, the guard gives one failure with a number and a text to the
// report and nothing further.
class TestFailure : public QObject {
    Q_OBJECT

private slots:
    void guardedReportsOnce_data()
    {
        QTest::addColumn<std::function<void()>>("work");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");

        QTest::newRow("guard: a DataError keeps its number and text")
            << std::function<void()>([] { throw DataError(3200, QStringLiteral("存在关联记录，不能删除")); })
            << 3200 << QStringLiteral("存在关联记录，不能删除");
        QTest::newRow("guard: any other exception is 3000 with its text")
            << std::function<void()>([] { throw std::runtime_error("磁盘已满"); })
            << int(DataErrorNumber::Other) << QStringLiteral("磁盘已满");
        // A thrown int carries no text, so the guard supplies its own fixed description along with
        // 3000.
        QTest::newRow("guard: something that is no exception at all is 3000 too")
            << std::function<void()>([] { throw 42; }) << int(DataErrorNumber::Other) << QStringLiteral("未知错误");
    }

    void guardedReportsOnce()
    {
        QFETCH(std::function<void()>, work);
        QFETCH(int, number);
        QFETCH(QString, description);
        QList<Failure> reported;

        // Guarded returns false whenever the work threw, whatever was thrown.
        const bool through = Guarded(work, [&](const Failure &f) { reported.append(f); });

        QVERIFY(!through);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.at(0).number, number);
        QCOMPARE(reported.at(0).description, description);
        // Text joins the number, one space and the description, e.g. 3200 and the text above give
        // "3200 " followed by that text.
        QCOMPARE(reported.at(0).Text(), QString::number(number) + QLatin1Char(' ') + description);
    }

    void guardedWorkThatGoesThroughReportsNothing()
    {
        int ran = 0;
        int reported = 0;
        QVERIFY(Guarded([&] { ++ran; }, [&](const Failure &) { ++reported; }));
        QCOMPARE(ran, 1);
        QCOMPARE(reported, 0);
    }

    // The report runs where nothing may escape either (an event handler, notify()).
    void aFailingReportGoesNoFurther()
    {
        bool through = true;
        try {
            // The report itself throws here; the catch turns any escape into a test failure
            // instead of a crash.
            through = Guarded([] { throw DataError(3146, QStringLiteral("连接已断开")); },
                              [](const Failure &) { throw std::runtime_error("no window to show it in"); });
        } catch (...) {
            QFAIL("a failure left the guard");
        }
        QVERIFY(!through);
        // An empty report function is accepted: the guard still returns false and does not throw.
        QVERIFY(!Guarded([] { throw 1; }, {}));
    }
};

QTEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"
