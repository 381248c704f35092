/*
 * Checks that the twip conversions follow the screen's logical DPI, for a given widget and for the
 * primary screen, and that pixels convert back to twips within half a pixel and then stay stable.
 */
#include "Twips.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace vcat;

// Twips follow the screen's logical DPI: 1440 twips are one inch whatever the screen.
class TestTwips : public QObject {
    Q_OBJECT

private slots:
    void oneInchIsTheLogicalDpi()
    {
        QWidget w;
        const QScreen *screen = w.screen();
        QVERIFY(screen);
        // 1440 twips is one inch, so the result must equal the rounded logical DPI of the widget's
        // screen.
        QCOMPARE(TwipsToPxX(1440, &w), qRound(screen->logicalDotsPerInchX()));
        QCOMPARE(TwipsToPxY(1440, &w), qRound(screen->logicalDotsPerInchY()));
        QCOMPARE(TwipsToPx(1440), qRound(screen->logicalDotsPerInchX()));
    }

    void pixelsBackToTwips_data()
    {
        QTest::addColumn<int>("twips");
        QTest::newRow("round trip: zero") << 0;
        QTest::newRow("round trip: the toolbar height") << 570;
        QTest::newRow("round trip: the client width") << 7095;
        QTest::newRow("round trip: a negative change") << -135;
    }

    void pixelsBackToTwips()
    {
        QFETCH(int, twips);
        const int px = TwipsToPxY(twips);
        // Back within half a pixel of where it started, and stable from then on.
        const double halfPixel = 720.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        QVERIFY(qAbs(PxToTwipsY(px) - twips) <= halfPixel);
        // A second trip back to pixels gives the same count, so repeated round trips do not drift.
        QCOMPARE(TwipsToPxY(PxToTwipsY(px)), px);
    }

    void rectangleInTwips()
    {
        const QRect r = TwipsRect(60, 540, 6975, 3375);
        QCOMPARE(r, QRect(TwipsToPxX(60), TwipsToPxY(540), TwipsToPxX(6975), TwipsToPxY(3375)));
        // 6975 twips wide against 3375 high keeps the rectangle wider than tall after rounding.
        QVERIFY(r.width() > r.height());
    }
};

QTEST_MAIN(TestTwips)
#include "tst_twips.moc"
