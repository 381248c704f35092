#include "DemoLedger.h"
#include "GridTyping.h"
#include "LedgerInit.h"
#include "LedgerSession.h"
#include "ModalDriver.h"
#include "ServiceRegistration.h"
#include "SqlDatabase.h"
#include "TestDatabases.h"
#include "VcatSetPlugin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace vcat;
using namespace vcat::test;

namespace {

// A populated demo ledger of its own on one engine: a file in a temporary folder, or a
// database of a unique name on the test server, dropped afterwards.
class SessionLedger {
public:
    explicit SessionLedger(data::Engine engine)
    {
        if (engine == data::Engine::Postgres) {
            m_server = TestPostgresUrl();
            static int count = 0;
            m_name = QStringLiteral("vcat_session_%1_%2_%3")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                         .arg(++count);
            url = WithDatabase(m_server, m_name);
        } else {
            // With VCAT_SHOT_DIR the ledger stays there, to be opened in vcatset afterwards.
            const QString keep = qEnvironmentVariable("VCAT_SHOT_DIR");
            url = keep.isEmpty() ? m_dir.filePath(QStringLiteral("ledger.sqlite"))
                                 : QDir(keep).filePath(QStringLiteral("session-ledger.sqlite"));
            QFile::remove(url);
        }
        ledger::InitDemoLedger(url, ledger::DemoKind::Populated);
    }
    ~SessionLedger()
    {
        if (m_name.isEmpty())
            return;
        try {
            data::SqlDatabase::Open(m_server)->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const DataError &) {
            // A leftover dies with the throwaway server.
        }
    }
    SessionLedger(const SessionLedger &) = delete;
    SessionLedger &operator=(const SessionLedger &) = delete;

    QString url;

private:
    QTemporaryDir m_dir;
    QString m_server;
    QString m_name;
};

// The first column of a select's rows, as text.
QStringList Column(data::SqlDatabase &db, const QString &select, const QVariantList &params = {})
{
    QStringList values;
    QSqlQuery q(db.Connection());
    q.prepare(select);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(select), qPrintable(q.lastError().text()));
    while (q.next())
        values.append(q.value(0).toString());
    return values;
}

QStringList Categories(data::SqlDatabase &db)
{
    return Column(db, QStringLiteral("select csign || '|' || ctext || '|' || coalesce(cast(itype as varchar(6)), 'null') || "
                                     "'|' || cast(isignseq as varchar(12)) from dsign order by isignseq, csign"));
}

QStringList Codes(data::SqlDatabase &db, const QString &sign)
{
    return Column(db, QStringLiteral("select ccode from dsigns where csign=? order by i_id"), {sign});
}

// Every voucher line as id|sign|order copy.
QStringList VoucherLines(data::SqlDatabase &db)
{
    return Column(db, QStringLiteral("select cast(i_id as varchar(12)) || '|' || csign || '|' || "
                                     "coalesce(cast(isignseq as varchar(12)), 'null') from GL_accvouch order by i_id"));
}

const QString kInUseRefusal = QStringLiteral("已有凭证使用此凭证类别，不能删除！");
const QString kOrderQuestion = QStringLiteral("您已对凭证类别的顺序进行了调整，如果重新整理账簿中的凭证顺序，可能需要很长"
                                              "时间，您确定账簿中的凭证顺序要按此顺序排列吗？");

QString Confirmation(const QString &sign, const QString &name)
{
    return QStringLiteral("    是否删除当前凭证类别？    \r\n\r\n  类别：") + sign + QStringLiteral("\r\n  名称：") + name;
}

} // namespace

// A bookkeeper's whole session in the category editor, reached as the host program reaches
// it: the plugin's factory, the host's ledger and login services, RefDirect on the populated
// demo ledger. Everything is typed and clicked; the stored tables are read afterwards.
class TestEditSession : public QObject {
    Q_OBJECT

private:
    QPointer<QDialog> m_editor;
    ModalDriver *m_watcher = nullptr;
    data::SqlDatabase *m_check = nullptr;
    bool m_sessionRan = false;
    bool m_keyboard = false; // the keyboard alone, or the mouse where it serves

    QTableWidget *Grid() const { return m_editor->findChild<QTableWidget *>(QStringLiteral("grdDisMod")); }
    int Rows() const { return Grid()->rowCount() + 1; }
    int Row() const { return Grid()->currentRow() + 1; }
    QString Cell(int row, int col) const { return Grid()->item(row - 1, col) ? Grid()->item(row - 1, col)->text() : QString(); }
    QStringList Signs() const
    {
        QStringList signs;
        for (int r = 1; r < Rows(); ++r)
            signs << Cell(r, 1);
        return signs;
    }
    bool Editing() const { return vcat::test::Editing(Grid()); }

    // Back to the editor after a popup or a dialog: the offscreen platform leaves it inactive.
    void Refocus()
    {
        m_editor->activateWindow();
        QTRY_VERIFY(m_editor->isActiveWindow());
        if (!Editing())
            Grid()->setFocus();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { KeyTo(Grid(), key, modifiers); }
    void Type(const QString &text) { TypeIntoEditor(Grid(), text); }
    void TypeChinese(const QString &text) { vcat::test::TypeChinese(Grid(), text); }
    void PickType(int steps)
    {
        vcat::test::PickType(Grid(), steps);
        Refocus();
    }

    // To a cell as the user of this run gets there: a click, or the arrow keys.
    void GoTo(int row, int col)
    {
        if (!m_keyboard) {
            const QRect cell = Grid()->visualRect(Grid()->model()->index(row - 1, col));
            QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        } else {
            for (int guard = 0; Row() != row && guard < 20; ++guard)
                Key(Row() < row ? Qt::Key_Down : Qt::Key_Up);
            for (int guard = 0; Grid()->currentColumn() != col && guard < 10; ++guard)
                Key(Grid()->currentColumn() < col ? Qt::Key_Right : Qt::Key_Left);
        }
        QCOMPARE(QPoint(Row(), Grid()->currentColumn()), QPoint(row, col));
    }

    // The current category one place up: the button, or its key.
    void MoveUp()
    {
        if (m_keyboard)
            Key(Qt::Key_Up, Qt::ControlModifier);
        else
            QTest::mouseClick(m_editor->findChild<QPushButton *>(QStringLiteral("cmdUp")), Qt::LeftButton);
    }

    // Closing: the toolbar's 退出, or 文件 > 退出 from the keyboard.
    void Close()
    {
        if (m_keyboard) {
            Key(Qt::Key_F, Qt::AltModifier);
            QMenu *file = m_editor->findChild<QMenu *>(QStringLiteral("mnuFile"));
            QVERIFY(file);
            QTRY_VERIFY(file->isVisible());
            QTest::keyClick(file, Qt::Key_Up); // the last item
            QVERIFY(file->activeAction());
            QCOMPARE(file->activeAction()->objectName(), QStringLiteral("Exit"));
            QTest::keyClick(file, Qt::Key_Return);
            return;
        }
        auto *toolbar = m_editor->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);
        for (QAction *action : toolbar->actions()) {
            if (action->objectName() == QLatin1String("Exit")) {
                QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
                return;
            }
        }
        QFAIL("no 退出 on the toolbar");
    }

    void Shot(const QString &name, QWidget *window)
    {
        const QString dir = qEnvironmentVariable("VCAT_SHOT_DIR");
        if (!dir.isEmpty())
            QVERIFY(window->grab().save(QDir(dir).filePath((m_keyboard ? QStringLiteral("keyboard-") : QStringLiteral("mouse-")) + name)));
    }

    // A new category entered with the keyboard alone; its accounts typed.
    void AddTypingAccounts()
    {
        QTest::keyClick(Grid(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(Rows(), 5);
        QCOMPARE(QPoint(Row(), Grid()->currentColumn()), QPoint(4, 1));
        TypeChinese(QStringLiteral("现"));
        Key(Qt::Key_Tab);
        QTRY_COMPARE(Grid()->currentColumn(), 2);
        TypeChinese(QStringLiteral("现金凭证"));
        Key(Qt::Key_Tab);
        PickType(1); // 借方必有
        Type(QStringLiteral("1001"));
        Key(Qt::Key_Return);
        QTRY_VERIFY(!Editing());
        Key(Qt::Key_Up);
        QCOMPARE(Row(), 3);
        QCOMPARE(m_watcher->boxes.size(), 0);
        QVERIFY(!Cell(4, 0).trimmed().isEmpty());
        QVERIFY(Categories(*m_check).contains(QStringLiteral("现|现金凭证|1|4")));
        QCOMPARE(Codes(*m_check, QStringLiteral("现")), QStringList{QStringLiteral("1001")});
    }

    // A new category whose accounts are ticked in the reference dialog.
    void AddChoosingAccounts()
    {
        QTest::keyClick(Grid(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(QPoint(Row(), Grid()->currentColumn()), QPoint(5, 1));
        TypeChinese(QStringLiteral("银"));
        Key(Qt::Key_Tab);
        QTRY_COMPARE(Grid()->currentColumn(), 2);
        TypeChinese(QStringLiteral("银行凭证"));
        Key(Qt::Key_Tab);
        PickType(2); // 贷方必有
        bool chosen = false;
        m_watcher->OnNext<QDialog>([&](QDialog *reference) {
            auto *search = reference->findChild<QLineEdit *>(QStringLiteral("search"));
            QVERIFY(search);
            search->setFocus();
            QTest::keyClicks(search, QStringLiteral("1002"));
            QTest::keyClick(search, Qt::Key_Down);  // 100201 below 1002
            QTest::keyClick(search, Qt::Key_Space);
            QTest::keyClick(search, Qt::Key_Down);  // 100202
            QTest::keyClick(search, Qt::Key_Space);
            Shot(QStringLiteral("session-reference.png"), reference);
            chosen = true;
            QTest::keyClick(search, Qt::Key_Return);
        }, QStringLiteral("AccountReference"));
        if (m_keyboard) {
            Key(Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(chosen);
            QCOMPARE(Cell(5, 4), QStringLiteral("100201,100202"));
            Refocus();
            Key(Qt::Key_Up);
        } else {
            // A double click opens the cell, its button the reference; the codes land in the
            // open cell, and a click on another row commits them with the row.
            const QPoint accounts = Grid()->visualRect(Grid()->model()->index(4, 4)).center();
            // A real double click: press and release, then the double click itself.
            QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, accounts);
            QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, accounts);
            QTRY_VERIFY(Editing());
            auto *button = Grid()->findChild<QToolButton *>(QStringLiteral("referenceButton"));
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(chosen);
            Refocus();
            auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(line && Editing());
            QCOMPARE(line->text(), QStringLiteral("100201,100202"));
            GoTo(4, 4);
            QCOMPARE(Cell(5, 4), QStringLiteral("100201,100202"));
        }
        QCOMPARE(Row(), 4);
        QCOMPARE(m_watcher->boxes.size(), 0);
        QVERIFY(Categories(*m_check).contains(QStringLiteral("银|银行凭证|2|5")));
        QCOMPARE(Codes(*m_check, QStringLiteral("银")), (QStringList{QStringLiteral("100201"), QStringLiteral("100202")}));
    }

    // The name and the type of the first new category changed.
    void EditNameAndType()
    {
        GoTo(4, 2);
        Key(Qt::Key_F2);
        QVERIFY(Editing());
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        TypeChinese(QStringLiteral("现金收付"));
        Key(Qt::Key_Return);
        PickType(3); // 借方必有 -> 凭证必有
        Key(Qt::Key_Down);
        QCOMPARE(Row(), 5);
        QCOMPARE(m_watcher->boxes.size(), 0);
        QVERIFY(Categories(*m_check).contains(QStringLiteral("现|现金收付|4|4")));
        QCOMPARE(Codes(*m_check, QStringLiteral("现")), QStringList{QStringLiteral("1001")});
    }

    void RunSession()
    {
        QCOMPARE(Signs(), (QStringList{QStringLiteral("收"), QStringLiteral("付"), QStringLiteral("转")}));
        Refocus();
        AddTypingAccounts();
        if (QTest::currentTestFailed())
            return;
        AddChoosingAccounts();
        if (QTest::currentTestFailed())
            return;
        EditNameAndType();
        if (QTest::currentTestFailed())
            return;

        // A category in use is refused and stays.
        const QStringList before = Categories(*m_check);
        GoTo(1, 1);
        m_watcher->Answer(QMessageBox::Ok);
        QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(m_watcher->boxes.size(), 1);
        QCOMPARE(m_watcher->boxes.last().title, QStringLiteral("提示信息"));
        QCOMPARE(m_watcher->boxes.last().text, kInUseRefusal);
        QCOMPARE(Rows(), 6);
        QCOMPARE(Categories(*m_check), before);

        // One not in use goes after Yes.
        Refocus();
        GoTo(5, 1);
        m_watcher->Answer(QMessageBox::Yes);
        QTest::keyClick(Grid(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(m_watcher->boxes.size(), 2);
        QCOMPARE(m_watcher->boxes.last().title, QStringLiteral("删除确认"));
        QCOMPARE(m_watcher->boxes.last().text, Confirmation(QStringLiteral("银"), QStringLiteral("银行凭证")));
        QCOMPARE(Signs(), (QStringList{QStringLiteral("收"), QStringLiteral("付"), QStringLiteral("转"), QStringLiteral("现")}));
        QVERIFY(!Categories(*m_check).join(QLatin1Char(',')).contains(QStringLiteral("银")));

        // 转 goes up above 付.
        Refocus();
        GoTo(3, 1);
        MoveUp();
        QCOMPARE(Signs(), (QStringList{QStringLiteral("收"), QStringLiteral("转"), QStringLiteral("付"), QStringLiteral("现")}));
        QCOMPARE(Row(), 2);
        Shot(QStringLiteral("session-editor.png"), m_editor);

        m_watcher->Answer(QMessageBox::Yes);
        Close();
        QCOMPARE(m_watcher->boxes.size(), 3);
        QCOMPARE(m_watcher->boxes.last().title, QStringLiteral("提示信息"));
        QCOMPARE(m_watcher->boxes.last().text, kOrderQuestion);
        QVERIFY(!m_editor->isVisible());
        m_sessionRan = true;
    }

private slots:
    void initTestCase_data() { EngineRows(); }

    void wholeSessionThroughTheHost_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("session: keyboard alone") << true;
        QTest::newRow("session: mouse where it serves") << false;
    }

    void wholeSessionThroughTheHost()
    {
        QFETCH_GLOBAL(data::Engine, engine);
        QFETCH(bool, keyboard);
        m_keyboard = keyboard;
        VCAT_REQUIRE_ENGINE(engine);
        SessionLedger place(engine);
        auto check = data::SqlDatabase::Open(place.url);
        m_check = check.get();
        const QStringList linesBefore = VoucherLines(*check);
        QVERIFY(!linesBefore.filter(QStringLiteral("|收|1")).isEmpty());

        // As vcatset opens it.
        ledger::RegisterLedgerServices();
        auto session = ledger::OpenSession(place.url, ledger::Demo::Operator);
        QPluginLoader loader(QStringLiteral(VCAT_PLUGIN_FILE));
        auto *factory = qobject_cast<VcatSetFactory *>(loader.instance());
        QVERIFY2(factory, qPrintable(loader.errorString()));
        std::unique_ptr<QObject> component(factory->CreateVcatSet());
        component->setProperty("NewZwPub", QVariant::fromValue(LedgerServicePtr(session.ledger)));
        component->setProperty("NewLogin", QVariant::fromValue(LoginServicePtr(session.login)));

        ModalDriver watcher;
        m_watcher = &watcher;
        m_editor = nullptr;
        m_sessionRan = false;
        // The session starts once the editor is the modal window, and the window closes even
        // when a step failed, so the host's call returns.
        watcher.OnNext<QDialog>([this](QDialog *editor) {
            m_editor = editor;
            RunSession();
            if (m_editor->isVisible())
                m_editor->hide(); // a failed step: end the window without its unload
        }, QStringLiteral("frmVCAT"));
        try {
            qobject_cast<_clsVcatSet *>(component.get())->RefDirect();
        } catch (const DataError &e) {
            QFAIL(qPrintable(QStringLiteral("%1 %2").arg(e.Number()).arg(e.Description())));
        }
        QVERIFY(m_sessionRan);
        QCOMPARE(watcher.boxes.size(), 3);

        // Signs, names, types and order as the session left them; the deleted one gone.
        QCOMPARE(Categories(*check), (QStringList{QStringLiteral("收|收款凭证|1|1"), QStringLiteral("转|转账凭证|3|2"),
                                                  QStringLiteral("付|付款凭证|2|3"), QStringLiteral("现|现金收付|4|4")}));
        const QStringList cashAndBank{QStringLiteral("1001"), QStringLiteral("1002")};
        QCOMPARE(Codes(*check, QStringLiteral("收")), cashAndBank);
        QCOMPARE(Codes(*check, QStringLiteral("付")), cashAndBank);
        QCOMPARE(Codes(*check, QStringLiteral("转")), cashAndBank);
        QCOMPARE(Codes(*check, QStringLiteral("现")), QStringList{QStringLiteral("1001")});
        QCOMPARE(Codes(*check, QStringLiteral("银")), QStringList{});

        // The vouchers of the moved categories follow the new order; the others are as they were.
        QStringList expected;
        for (const QString &line : linesBefore) {
            const QString sign = line.section(QLatin1Char('|'), 1, 1);
            const QString seq = sign == QStringLiteral("转") ? QStringLiteral("2")
                              : sign == QStringLiteral("付") ? QStringLiteral("3")
                                                             : line.section(QLatin1Char('|'), 2, 2);
            expected << line.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') + seq;
        }
        QCOMPARE(VoucherLines(*check), expected);
        m_check = nullptr;
    }
};

QTEST_MAIN(TestEditSession)
#include "tst_editsession.moc"
