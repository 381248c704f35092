#include "EditorDriver.h"
#include "RecordingDatabase.h"

#include <QApplication>
#include <QTest>

using namespace vcat;
using namespace vcat::test;

namespace {

const QString kQuestionTitle = QString::fromUtf8("保存确认");

// The question about the stored vouchers of an edited category.
QString ChangedQuestion(int vouchers, const QString &named)
{
    return QString::fromUtf8("修改后的限制类型与限制科目将使本类别已记账的 %1 张凭证不再符合限制（%2），是否仍要保存？")
        .arg(vouchers)
        .arg(named);
}

} // namespace

// The question before a restriction that stored vouchers break: asked on leaving the row and on
// closing, Yes saves, No keeps the row with its edit; nothing asked, and no voucher read, when
// the rule stays. Every case on SQLite and on PostgreSQL.
class TestRuleWarning : public QObject, private EditorDriver {
    Q_OBJECT

    std::shared_ptr<RecordingDatabase> m_recorder;

    // 收 (借方必有 1001, 100201, in use) carries five vouchers: 2-0007 and 3-0012 debit 1001;
    // 1-0005 only credits 1001 (it breaks the rule already); 4-0001 debits 100201; 5-0002
    // debits 1001 and 100201.
    void OpenWithVouchers()
    {
        const QList<QStringList> chart = {{"1001", "库存现金", "1", "1"}, {"1002", "银行存款", "1", "0"},
                                          {"100201", "工商银行", "2", "1"}, {"6001", "主营业务收入", "1", "1"}};
        for (const QStringList &a : chart)
            F().db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values (?, ?, ?, ?)"),
                            {a[0], a[1], a[2].toInt(), a[3].toInt()});
        F().Store(DemoCategories());
        F().StoreCodes(QStringLiteral("收"), {QStringLiteral("1001"), QStringLiteral("100201")});
        F().StoreCodes(QStringLiteral("付"), {QStringLiteral("1002")});
        const QList<QStringList> lines = {{"2", "7", "1001", "D"},   {"2", "7", "6001", "C"},
                                          {"3", "12", "1001", "D"},  {"3", "12", "6001", "C"},
                                          {"1", "5", "6001", "D"},   {"1", "5", "1001", "C"},
                                          {"4", "1", "100201", "D"}, {"4", "1", "6001", "C"},
                                          {"5", "2", "1001", "D"},   {"5", "2", "100201", "D"},
                                          {"5", "2", "6001", "C"}};
        int inid = 0;
        for (const QStringList &l : lines) {
            const bool debit = l[3] == QLatin1String("D");
            F().db->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, ccode, md, mc) "
                                           "values (?, ?, ?, ?, ?, ?, ?)"),
                            {l[0].toInt(), l[1].toInt(), ++inid, QStringLiteral("收"), l[2], debit ? 100 : 0,
                             debit ? 0 : 100});
        }
        F().ledger->usage.insert(QStringLiteral("收"), DemoInUse());
        m_recorder = std::make_shared<RecordingDatabase>(F().db, F().db);
        F().ledger->database = m_recorder;
        OpenAsStored();
        m_recorder->Clear();
    }

    // Statements that read or wrote voucher lines since the editor opened.
    int VoucherStatements() const
    {
        int n = 0;
        for (const RecordedCall &c : m_recorder->Calls()) {
            if (c.statement.contains(QLatin1String("GL_accvouch"), Qt::CaseInsensitive))
                ++n;
        }
        return n;
    }

    // Types over a cell of 收 and ends the edit there, the row not yet left. The caller checks
    // QTest::currentTestFailed().
    void Retype(int col, const QString &text)
    {
        GoTo(2, col);
        Key(Qt::Key_F2);
        auto *edit = QApplication::focusWidget();
        QVERIFY(edit && edit != Grid());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        // Enter in the last column would leave the row: Tab back ends the edit and stays.
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(Grid()->EditState(), 0);
        QCOMPARE(Grid()->Row(), 2);
    }

private slots:
    void initTestCase_data() { EngineRows(); }

    void init()
    {
        QFETCH_GLOBAL(data::Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        m_fixture = std::make_unique<EditorFixture>(engine);
    }

    void cleanup()
    {
        Close();
        m_recorder.reset();
    }

    void changedRule_data()
    {
        QTest::addColumn<QString>("type");      // "" keeps the type
        QTest::addColumn<QString>("accounts");
        QTest::addColumn<bool>("closing");      // leave by closing the window, else by Down
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("saved");

        const QString narrowed = ChangedQuestion(2, QStringLiteral("2-0007、3-0012"));
        const QString giveUp = QString::fromUtf8("当前凭证类别的修改不能保存，是否放弃修改并退出？");
        const int yes = MsgAnswer::Yes;
        const int no = MsgAnswer::No;
        QTest::newRow("leave: fewer accounts, Yes saves") << "" << "1002" << false << yes << QStringList{narrowed} << true;
        QTest::newRow("leave: fewer accounts, No keeps the row")
            << "" << "1002" << false << no << QStringList{narrowed} << false;
        QTest::newRow("close: fewer accounts, Yes saves and closes")
            << "" << "1002" << true << yes << QStringList{narrowed} << true;
        QTest::newRow("close: fewer accounts, No keeps the window")
            << "" << "1002" << true << no << QStringList{narrowed, giveUp} << false;
        QTest::newRow("leave: another type, a sub-account now forbidden")
            << QString::fromUtf8("凭证必无") << "1002" << false << yes
            << QStringList{ChangedQuestion(2, QStringLiteral("4-0001、5-0002"))} << true;
        QTest::newRow("leave: more accounts break nothing") << "" << "1001,1002" << false << no << QStringList{} << true;
        QTest::newRow("leave: no restriction any more breaks nothing")
            << QString::fromUtf8("无限制") << "" << false << no << QStringList{} << true;
    }

    void changedRule()
    {
        QFETCH(QString, type);
        QFETCH(QString, accounts);
        QFETCH(bool, closing);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, saved);
        OpenWithVouchers();
        const QStringList before = Stored();
        if (!type.isEmpty())
            Grid()->SetTextMatrix(2, 3, type);
        Retype(4, accounts);
        QVERIFY(!QTest::currentTestFailed());
        F().messages->answers.push_back(answer);
        if (closing)
            Action("barExit")->trigger();
        else
            Key(Qt::Key_Down);

        QCOMPARE(Messages(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(F().messages->shown.first().title, kQuestionTitle);
            QCOMPARE(F().messages->shown.first().style, MsgStyle::YesNoDefaultNo);
        }
        // Judged by one statement, and only when the rule restricts.
        QCOMPARE(VoucherStatements(), type == QString::fromUtf8("无限制") ? 0 : 1);
        const QStringList codes = accounts.isEmpty() ? QStringList{} : accounts.split(QLatin1Char(','));
        QCOMPARE(Codes(QStringLiteral("收")), saved ? codes : (QStringList{"1001", "100201"}));
        if (!saved) {
            // The row and its edit are still there; nothing of it is stored.
            QCOMPARE(Stored(), before);
            QVERIFY(m_form->isVisible());
            QCOMPARE(Grid()->Row(), 2);
            QCOMPARE(Grid()->TextMatrix(2, 4), accounts);
        } else {
            QCOMPARE(m_form->isVisible(), !closing);
            if (!closing)
                QCOMPARE(Grid()->Row(), 3);
        }
    }

    // A save that keeps type and accounts asks nothing and reads no voucher; a changed rule
    // is judged by one statement.
    void voucherStatements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accounts");
        QTest::addColumn<int>("statements");
        QTest::newRow("only the name changed") << "cash in" << "" << 0;
        QTest::newRow("the same accounts in another order") << "" << "100201,1001" << 0;
        QTest::newRow("another account") << "" << "1002" << 1;
    }

    void voucherStatements()
    {
        QFETCH(QString, name);
        QFETCH(QString, accounts);
        QFETCH(int, statements);
        OpenWithVouchers();
        if (!name.isEmpty())
            Retype(2, name);
        if (!accounts.isEmpty())
            Retype(4, accounts);
        QVERIFY(!QTest::currentTestFailed());
        F().messages->answers.push_back(MsgAnswer::Yes);
        GoTo(2, 1);
        Key(Qt::Key_Down);
        QCOMPARE(Grid()->Row(), 3);
        QCOMPARE(VoucherStatements(), statements);
        QCOMPARE(Messages().size(), statements);
        if (!name.isEmpty())
            QCOMPARE(Stored().at(1), QString::fromUtf8("收|CASH IN|1|2"));
    }

    // A new restricted category is judged against the vouchers of its sign (none can carry a
    // sign that has no category yet) and stored without a question.
    void newRowWithARestriction()
    {
        OpenWithVouchers();
        TypeNewRow(Grid(), QStringLiteral("x"), QStringLiteral("cash"));
        QVERIFY(!QTest::currentTestFailed());
        Grid()->SetTextMatrix(4, 3, QString::fromUtf8("凭证必有"));
        Key(Qt::Key_Tab);
        QTRY_COMPARE(Grid()->Col(), 4);
        Type(QStringLiteral("1001"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
        QCOMPARE(Messages(), QStringList{});
        QCOMPARE(Stored().last(), QString::fromUtf8("X|CASH|4|4"));
        QCOMPARE(Codes(QStringLiteral("X")), QStringList{"1001"});
        QCOMPARE(VoucherStatements(), 1);
    }
};

QTEST_MAIN(TestRuleWarning)
#include "tst_rule_warning.moc"
