#include "GridLedger.h"
#include "VoucherBook.h"

#include <QProcess>
#include <QRegularExpression>

using namespace vcat;
using namespace vcat::test;
using data::Engine;

// Several operators on one ledger while one of them works in the category editor: what the
// editor's user sees and what the ledger keeps.
class TestSharedGrid : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GridLedger> m_ledger;
    GridLedger &L() { return *m_ledger; }

private slots:
    void cleanup() { m_ledger.reset(); }

    void sameSignSavedFromTheGridWhileAnotherOperatorSavesIt_data() { EngineRows(); }

    // Another operator's save of the sign 转 is under way when the editor's user leaves a new row
    // with the same sign: the user's save waits for it, then is refused. One 转 is stored, the
    // other operator's; the user's row keeps what was typed, and saves once the sign is changed.
    void sameSignSavedFromTheGridWhileAnotherOperatorSavesIt()
    {
        QFETCH(Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        m_ledger = std::make_unique<GridLedger>(engine);
        L().Open();

        QProcess other;
        other.start(QStringLiteral(CRASHER_PATH), {L().url, QStringLiteral("save"), QStringLiteral("hold-until-blocked")});
        QVERIFY(other.waitForStarted());
        while (!other.canReadLine())
            QVERIFY2(other.waitForReadyRead(60000), "the other operator's save never got ready");
        QCOMPARE(other.readLine(), QByteArray("ready\n"));

        QTest::keyClick(L().Grid(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(L().Grid()->Rows(), 5);
        EnterText(L().Grid(), QStringLiteral("转"), Entry::Typed);
        QTRY_COMPARE(L().Grid()->Col(), 2);
        EnterText(L().Grid(), QStringLiteral("mine"), Entry::Typed);
        KeyTo(L().Grid(), Qt::Key_Up);

        QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()).section(QLatin1Char('\n'), 1, 1),
                 QStringLiteral("done"));
        QCOMPARE(L().messages->shown.size(), 1);
        QCOMPARE(L().messages->shown.first().title, QStringLiteral("提示"));
        QVERIFY2(QRegularExpression(QStringLiteral("^3022 \\S")).match(L().messages->shown.first().text).hasMatch(),
                 qPrintable(L().messages->shown.first().text));
        QVERIFY(!L().db->InTransaction());

        QCOMPARE(L().Rows(QStringLiteral("select cSign, ctext, itype, isignseq from dsign where isignseq=4")),
                 QStringList{QStringLiteral("转|转账凭证|4|4")});
        QCOMPARE(L().Rows(QStringLiteral("select cCode from dsigns where cSign='转' order by i_id")),
                 (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
        QCOMPARE(L().Rows(QStringLiteral("select count(*) from dsign")), QStringList{QStringLiteral("4")});
        // The row still holds what the user typed; the id cell never got an id.
        QCOMPARE(L().Grid()->Rows(), 5);
        QCOMPARE(L().Grid()->TextMatrix(4, 0), QString());
        QCOMPARE(L().Grid()->TextMatrix(4, 1), QStringLiteral("转"));
        QCOMPARE(L().Grid()->TextMatrix(4, 2), QStringLiteral("MINE"));
        QCOMPARE(L().Grid()->TextMatrix(4, 3), QStringLiteral("无限制"));

        // Another sign, and the same row is saved as a new category.
        L().GoTo(4, 1);
        EnterText(L().Grid(), QStringLiteral("Q"), Entry::Typed);
        KeyTo(L().Grid(), Qt::Key_Up);
        QCOMPARE(L().messages->shown.size(), 1);
        QCOMPARE(L().Rows(QStringLiteral("select cSign, ctext, itype, isignseq from dsign where cSign='Q'")),
                 QStringList{QStringLiteral("Q|MINE|0|4")});
        QCOMPARE(L().Rows(QStringLiteral("select count(*) from dsign")), QStringList{QStringLiteral("5")});
        QVERIFY(!L().Grid()->TextMatrix(4, 0).isEmpty());
    }

    void deleteOfACategoryPutIntoUseMeanwhile_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("usedMeanwhile");
        for (Engine engine : TestEngines()) {
            const QByteArray name = EngineName(engine).toUtf8();
            QTest::newRow((name + ": booked while the question is open").constData()) << engine << true;
            QTest::newRow((name + ": nobody books").constData()) << engine << false;
        }
    }

    // The category 付 is not in use when the user asks to delete it; while the question is
    // open, another operator books a voucher under it. The delete is refused with the message
    // for a category used elsewhere, and nothing changes but the other operator's voucher.
    void deleteOfACategoryPutIntoUseMeanwhile()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, usedMeanwhile);
        VCAT_REQUIRE_ENGINE(engine);
        m_ledger = std::make_unique<GridLedger>(engine);
        L().Open();
        const QString sign = QStringLiteral("付");
        const QString url = L().url;
        if (usedMeanwhile) {
            L().messages->beforeAnswer = [url, sign](const ScriptedMessages::Shown &question) {
                if (question.title != QStringLiteral("删除确认"))
                    return;
                auto other = data::SqlDatabase::Open(url);
                ledger::Voucher v;
                v.period = 1;
                v.number = 1;
                v.date = QDate(2026, 1, 15);
                v.sign = sign;
                const auto ten = ledger::Amount::FromCents(1000);
                v.lines = {{QStringLiteral("1001"), QStringLiteral("付款"), ten, {}},
                           {QStringLiteral("1002"), QStringLiteral("付款"), {}, ten}};
                QCOMPARE(ledger::BookVoucher(*other, v), QString());
            };
        }
        const QStringList before = L().Snapshot();
        L().messages->answers = {MsgAnswer::Yes};
        L().GoTo(3, 1);
        QTest::keyClick(L().Grid(), Qt::Key_D, Qt::ControlModifier);

        QCOMPARE(L().messages->shown.first().title, QStringLiteral("删除确认"));
        if (usedMeanwhile) {
            QCOMPARE(L().messages->shown.size(), 2);
            QCOMPARE(L().messages->shown.last().text, QStringLiteral("凭证类别已被其他系统使用，不能删除！"));
            QCOMPARE(L().messages->shown.last().title, QStringLiteral("提示信息"));
            QCOMPARE(L().Snapshot(),
                     before + QStringList({QStringLiteral("voucher|付|3|1|1"), QStringLiteral("voucher|付|3|1|2")}));
            QCOMPARE(L().Grid()->Rows(), 4);
            QCOMPARE(L().Grid()->TextMatrix(3, 1), sign);
        } else {
            QCOMPARE(L().messages->shown.size(), 1);
            QStringList expected = before;
            expected.removeAll(QStringLiteral("dsign|付|付款凭证|2|3"));
            expected.removeAll(QStringLiteral("dsigns|付|1002"));
            QCOMPARE(L().Snapshot(), expected);
            QCOMPARE(L().Grid()->Rows(), 3);
        }
    }
};

QTEST_MAIN(TestSharedGrid)
#include "tst_shared_grid.moc"
