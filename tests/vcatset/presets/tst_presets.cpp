// The preset dialog through its real widgets, on a real empty ledger.
#include "PresetLedger.h"
#include "PresetOption.h"
#include "ScreenScale.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "basVcat.h"
#include "frmVCATFill.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using vcat::data::Engine;
using namespace vcat;
using namespace vcat::test;

namespace {

// The dialog on a fresh ledger, with a stand-in editor that records what it finds.
struct DialogRun {
    // Declared before dialog, so it is built first and destroyed last: the editor callback reads
    // it through this, and the dialog is destroyed before it.
    PresetLedger ledger;
    // The next four fields are filled only by the editor callback, so their start values are what
    // a test sees when the editor never ran.
    int editorCalls = 0;
    bool visibleInEditor = true;
    bool ledgerHeldInEditor = false;
    QStringList rowsInEditor;
    std::unique_ptr<frmVCATFill> dialog;

    // The ledger is handed to basVcat before the dialog exists, so anything the dialog's
    // construction reads finds it there.
    explicit DialogRun(Engine engine) : ledger(PresetLedger::Open(engine))
    {
        basVcat::SetLedger(ledger.service);
        // The callback captures this, so a DialogRun has to stay where it was built for as long as
        // the dialog can call it.
        dialog = std::make_unique<frmVCATFill>([this] {
            ++editorCalls;
            // Recorded at call time, so okWritesTheSchemeThenShowsEditor can check the dialog was
            // hidden, the ledger still held and the rows already written while the editor ran.
            visibleInEditor = dialog->isVisible();
            ledgerHeldInEditor = basVcat::HoldsLedger();
            rowsInEditor = ledger.Rows();
        });
    }

    // Options are found by object name, optType0 to optType4; an index with no such child gives
    // null.
    QRadioButton *Option(int i) const
    {
        return dialog->findChild<QRadioButton *>(QStringLiteral("optType%1").arg(i));
    }
    QPushButton *Button(const char *name) const
    {
        return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Runs the dialog modally, as the entry does, with steps done once it is up.
    int Exec(const std::function<void()> &steps)
    {
        // A zero-delay timer fires only once exec's event loop is running, so the steps act on the
        // shown modal dialog; with the dialog as context, the call is dropped if the dialog is
        // destroyed first. exec returns the dialog's result code.
        QTimer::singleShot(0, dialog.get(), steps);
        return dialog->exec();
    }
};

} // namespace

class PresetDialogTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedMessages> m_messages;

private slots:
    // init runs before each test function, so every test starts with an empty message recorder.
    void init() { m_messages = ScriptedMessages::Install(); }
    // Clearing both globals keeps one test's ledger and message service from reaching the next
    // test.
    void cleanup()
    {
        basVcat::SetLedger(nullptr);
        SetMessageService(nullptr);
    }

    // Construction alone must set the texts and select the first scheme; the dialog is neither
    // shown nor executed here.
    void loadSetsCaptionsAndSelectsFirstScheme()
    {
        DialogRun run(Engine::Sqlite);
        QCOMPARE(run.dialog->windowTitle(), QStringLiteral("凭证类别预置"));
        QCOMPARE(run.dialog->findChild<QLabel *>(QStringLiteral("lblCaption"))->text(),
                 QStringLiteral("分类方式"));
        const QStringList captions{
            QStringLiteral("记账凭证"),
            QStringLiteral("收款凭证 付款凭证 转账凭证"),
            QStringLiteral("现金凭证 银行凭证 转账凭证"),
            QStringLiteral("现金收款凭证 现金付款凭证 银行收款凭证 银行付款凭证 转账凭证"),
            QStringLiteral("自定义"),
        };
        for (int i = 0; i < captions.size(); ++i) {
            QCOMPARE(run.Option(i)->text(), captions.at(i));
            QCOMPARE(run.Option(i)->isChecked(), i == 0);
            QCOMPARE(run.Option(i)->parentWidget()->objectName(), QStringLiteral("Frame2"));
        }
        QCOMPARE(run.Button("cmdOK")->text(), QStringLiteral("确定"));
        QCOMPARE(run.Button("cmdCancel")->text(), QStringLiteral("取消"));
        // Neither button is default or autoDefault, which enterAndEscapePressNoButton relies on.
        QVERIFY(!run.Button("cmdOK")->isDefault() && !run.Button("cmdOK")->autoDefault());
        QVERIFY(!run.Button("cmdCancel")->isDefault() && !run.Button("cmdCancel")->autoDefault());
        QVERIFY(run.dialog->findChild<QGroupBox *>(QStringLiteral("Frame2"))->title().isEmpty());
        QVERIFY(!run.dialog->findChild<QLabel *>(QStringLiteral("Picture1"))->pixmap().isNull());
        QVERIFY(!run.dialog->windowIcon().isNull());
        QVERIFY(!(run.dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(run.dialog->minimumSize(), run.dialog->maximumSize());
    }

    // Each caption as drawn: whole names on each line (a line never ends inside 凭证), every
    // line within the option's width and all of them within its height, at every scale the
    // suite runs at.
    void captionsBreakOnlyBetweenNames_data()
    {
        QTest::addColumn<int>("option");
        for (int i = 0; i < 5; ++i)
            QTest::addRow("caption of option %d", i) << i;
    }

    void captionsBreakOnlyBetweenNames()
    {
        QFETCH(int, option);
        QVERIFY(ScreenAtExpectedScale());
        DialogRun run(Engine::Sqlite);
        run.dialog->show();
        // Captions are measured only after the window is exposed, so the option's font and
        // geometry are the ones actually drawn.
        QVERIFY(QTest::qWaitForWindowExposed(run.dialog.get()));
        auto *opt = qobject_cast<PresetOption *>(run.Option(option));
        QVERIFY(opt);
        const QStringList lines = opt->CaptionLines();
        QVERIFY(!lines.isEmpty());
        // Joined with single spaces, the lines must give back the caption. So a break falls only
        // on a space between names and no character is lost: option 3's five names may wrap onto
        // several lines, but each line ends at a name.
        QCOMPARE(lines.join(QLatin1Char(' ')), opt->text());
        const QRect box = opt->CaptionRect();
        for (const QString &line : lines)
            QVERIFY2(opt->fontMetrics().horizontalAdvance(line) <= box.width(), qPrintable(line));
        // Height is checked as the number of lines times the font's pixel size; for example, three
        // lines at 12 px need a box at least 36 px high.
        QVERIFY(lines.size() * QFontInfo(opt->font()).pixelSize() <= box.height());
    }

    // Opened, the dialog has the keyboard on the selected first scheme, and shows it there:
    // the arrows choose, Tab reaches 确定, Space presses it.
    void keyboardStartsOnTheFirstScheme()
    {
        DialogRun run(Engine::Sqlite);
        bool focusOnFirst = false;
        bool focusShown = false;
        const int result = run.Exec([&] {
            // These steps run inside exec, and waiting for the window to become active is what
            // makes focusWidget meaningful.
            QVERIFY(QTest::qWaitForWindowActive(run.dialog.get()));
            focusOnFirst = QApplication::focusWidget() == run.Option(0);
            // The option draws its focus frame only while it has the focus: compare it drawn
            // with the focus and without.
            const QImage withFocus = run.Option(0)->grab().toImage();
            // Moving the focus to option 1 does not check it, so option 0 stays selected while it
            // is grabbed without focus.
            run.Option(1)->setFocus();
            const QImage without = run.Option(0)->grab().toImage();
            focusShown = withFocus != without;
            run.Option(0)->setFocus();
            // From option 0, two Down presses select option 2 (cash, bank, transfer). Tab then
            // reaches 确定 and Space presses it, so three rows are written with 现 first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        QVERIFY(focusOnFirst);
        QVERIFY(focusShown);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(run.editorCalls, 1);
        QCOMPARE(run.ledger.Rows().size(), 3);
        QVERIFY(run.ledger.Rows().at(0).startsWith(QStringLiteral("现|1|现金凭证")));
    }

    void okWritesTheSchemeThenShowsEditor_data()
    {
        // One row per engine and scheme, named by both, so there are five rows for each engine
        // TestEngines lists.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QStringList>("rows");
        const QList<std::pair<const char *, QStringList>> schemes{
            {"scheme 0 one bookkeeping category", {QStringLiteral("记|1|记账凭证|Null")}},
            {"scheme 1 receipt payment transfer",
             {QStringLiteral("收|1|收款凭证|Null"), QStringLiteral("付|2|付款凭证|Null"),
              QStringLiteral("转|3|转账凭证|Null")}},
            {"scheme 2 cash bank transfer",
             {QStringLiteral("现|1|现金凭证|Null"), QStringLiteral("银|2|银行凭证|Null"),
              QStringLiteral("转|3|转账凭证|Null")}},
            {"scheme 3 fixed number signs, transfer last",
             {QStringLiteral("01|1|现金收款凭证|Null"), QStringLiteral("02|2|现金付款凭证|Null"),
              QStringLiteral("03|3|银行收款凭证|Null"), QStringLiteral("04|4|银行付款凭证|Null"),
              QStringLiteral("转|5|转账凭证|Null")}},
            {"scheme 4 user-defined writes nothing", {}},
        };
        for (Engine e : TestEngines()) {
            for (int s = 0; s < schemes.size(); ++s) {
                const QByteArray name =
                    QByteArray(schemes.at(s).first) + " / " + EngineName(e).toUtf8();
                QTest::newRow(name.constData()) << e << s << schemes.at(s).second;
            }
        }
    }

    void okWritesTheSchemeThenShowsEditor()
    {
        QFETCH(Engine, engine);
        QFETCH(int, scheme);
        QFETCH(QStringList, rows);
        VCAT_REQUIRE_ENGINE(engine);

        DialogRun run(engine);
        // run is captured by reference and scheme by value; the steps run inside exec, before it
        // returns.
        const int result = run.Exec([&run, scheme] {
            QTest::mouseClick(run.Option(scheme), Qt::LeftButton);
            QTest::mouseClick(run.Button("cmdOK"), Qt::LeftButton);
        });

        // The scheme that was clicked stays checked after the dialog closes.
        QVERIFY(run.Option(scheme)->isChecked());
        QCOMPARE(run.editorCalls, 1);
        QCOMPARE(run.rowsInEditor, rows);          // written before the editor opens
        QVERIFY(!run.visibleInEditor);            // hidden while the editor is up
        QVERIFY(run.ledgerHeldInEditor);          // the editor still works on gLedger
        QCOMPARE(run.ledger.Rows(), rows);
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(!run.dialog->isVisible());
        QVERIFY(!basVcat::HoldsLedger());          // released by the unload
        // A write that succeeds shows no message at all.
        QVERIFY(m_messages->shown.isEmpty());
    }

    void leavingWithoutOkWritesNothing_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("closeBox");
        // Two rows per engine, one for the Cancel button and one for the window's close box; both
        // are expected to reject.
        for (Engine e : TestEngines()) {
            const QByteArray suffix = " / " + EngineName(e).toUtf8();
            QTest::newRow(("Cancel writes nothing" + suffix).constData()) << e << false;
            QTest::newRow(("close box acts as Cancel" + suffix).constData()) << e << true;
        }
    }

    void leavingWithoutOkWritesNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, closeBox);
        VCAT_REQUIRE_ENGINE(engine);

        DialogRun run(engine);
        const int result = run.Exec([&run, closeBox] {
            // Option 3 is chosen first, so any write would show up as five rows; none may appear.
            QTest::mouseClick(run.Option(3), Qt::LeftButton);
            if (closeBox)
                run.dialog->close();
            else
                QTest::mouseClick(run.Button("cmdCancel"), Qt::LeftButton);
        });

        // The close box gives the same Rejected result as Cancel, with no editor and no write.
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(run.editorCalls, 0);
        QVERIFY(run.ledger.Rows().isEmpty());
        QVERIFY(!run.dialog->isVisible());
        QVERIFY(!basVcat::HoldsLedger());
        QVERIFY(m_messages->shown.isEmpty());
    }

    void enterAndEscapePressNoButton_data()
    {
        // Three keys against three focus targets make nine rows, all on SQLite only.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        const QList<std::pair<const char *, int>> keys{
            {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape}};
        for (const auto &[keyName, key] : keys) {
            for (const char *focus : {"optType0", "cmdOK", "cmdCancel"}) {
                const QByteArray name = QByteArray("no default or cancel button: ") + keyName
                                        + " on " + focus;
                QTest::newRow(name.constData()) << key << QString::fromLatin1(focus);
            }
        }
    }

    void enterAndEscapePressNoButton()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);

        DialogRun run(Engine::Sqlite);
        // The dialog is shown rather than executed: the key press is delivered directly, and the
        // test reads the state straight after it.
        run.dialog->show();
        QWidget *target = run.dialog->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));

        QVERIFY(run.dialog->isVisible());
        QCOMPARE(run.editorCalls, 0);
        QVERIFY(run.ledger.Rows().isEmpty());
        // The ledger is still held because none of the keys unloaded the dialog.
        QVERIFY(basVcat::HoldsLedger());           // not unloaded
        // Closing the dialog ends the run; cleanup then clears gLedger.
        run.dialog->close();
    }

    void failedSchemeIsRolledBackAndDialogStays_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("scheme");
        for (Engine e : TestEngines()) {
            const QByteArray suffix = " / " + EngineName(e).toUtf8();
            // With the trigger refusing isignseq 3, scheme 1 fails at the last of its three
            // inserts and scheme 3 after two of its five have gone in. Either way, rows are left
            // to roll back.
            QTest::newRow(("third of three inserts fails" + suffix).constData()) << e << 1;
            QTest::newRow(("third of five inserts fails" + suffix).constData()) << e << 3;
        }
    }

    void failedSchemeIsRolledBackAndDialogStays()
    {
        QFETCH(Engine, engine);
        QFETCH(int, scheme);
        VCAT_REQUIRE_ENGINE(engine);

        DialogRun run(engine);
        // The trigger is added before any click, so the very first OK meets it.
        run.ledger.RefuseThirdCategory();
        // The dialog is shown, not executed: a failed OK leaves it up, so the clicks that follow
        // can go straight to the widgets.
        run.dialog->show();
        QTest::mouseClick(run.Option(scheme), Qt::LeftButton);
        QTest::mouseClick(run.Button("cmdOK"), Qt::LeftButton);

        QVERIFY(run.ledger.Rows().isEmpty());      // no half scheme: offered again next time
        QCOMPARE(run.editorCalls, 0);
        QCOMPARE(m_messages->shown.size(), 1);
        const auto &shown = m_messages->shown.at(0);
        QCOMPARE(shown.style, MsgStyle::Information);
        QCOMPARE(shown.title, QStringLiteral("错误信息"));
        // The user reads the number and the Chinese description, not the trigger's own words.
        QCOMPARE(shown.text, QStringLiteral("3000 数据库操作失败"));
        QVERIFY(run.dialog->isVisible());
        QVERIFY(basVcat::HoldsLedger());

        // The ledger is usable again: a scheme that avoids the refused row goes through.
        QTest::mouseClick(run.Option(0), Qt::LeftButton);
        // Scheme 0's single insert has isignseq 1, which the trigger lets through.
        QTest::mouseClick(run.Button("cmdOK"), Qt::LeftButton);
        QCOMPARE(run.editorCalls, 1);
        // Exactly one row remains: nothing of the refused scheme survived the rollback.
        QCOMPARE(run.ledger.Rows(), QStringList{QStringLiteral("记|1|记账凭证|Null")});
        QVERIFY(!run.dialog->isVisible());
        QVERIFY(!basVcat::HoldsLedger());
    }
};

// QTEST_MAIN builds a QApplication, which these widget tests need.
QTEST_MAIN(PresetDialogTest)
#include "tst_presets.moc"
