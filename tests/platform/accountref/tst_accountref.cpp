/*
 * Qt Test cases that drive AccountReferenceDialog the way a user would, with keystrokes,
 * input-method commits and mouse clicks, over an eight-account chart handed in reverse code order.
 * init gives each test a fresh dialog that is shown with focus on its search field, and the
 * helpers reach into it through the child widgets named search and accounts. The checks cover how
 * the tree nests accounts by code, how typing filters it, and what Enter, Space, Escape and a
 * double click choose. The last test goes through AccountReference's call sequence instead, with a
 * fake ledger service: a ModalDriver handler answers the modal dialog, and the choice is read back
 * from ReferenceParams.
 */
#include "AccountReference.h"
#include "AccountReferenceDialog.h"
#include "FakeLedgerService.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace vcat;

namespace {

QList<ChartEntry> SmallChart()
{
    // Codes grow by two digits per level below the four-digit top: 1001, then 100201, then
    // 22210101.
    const std::pair<const char *, const char *> accounts[] = {
        {"1001", "库存现金"}, {"1002", "银行存款"}, {"100201", "工商银行"}, {"100202", "建设银行"},
        {"1122", "应收账款"}, {"2221", "应交税费"}, {"222101", "应交增值税"}, {"22210101", "进项税额"},
    };
    QList<ChartEntry> chart;
    for (const auto &[code, name] : accounts) {
        const QString c = QString::fromLatin1(code);
        // The level is (length − 2) / 2, so a 4-digit code is level 1, a 6-digit code level 2 and
        // an 8-digit code level 3.
        chart.append({c, QString::fromUtf8(name), qint16((c.size() - 2) / 2), true});
    }
    // The ledger may hand its chart in any order; the tree follows the codes.
    std::reverse(chart.begin(), chart.end());
    return chart;
}

// Types as a user does; Chinese arrives as an input method's commit.
void Type(QWidget *target, const QString &text)
{
    bool latin = true;
    // A single character at or above 0x80 sends the whole text, digits included, as one commit.
    for (const QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin) {
        // Plain ASCII is typed key by key into target.
        QTest::keyClicks(target, text);
        return;
    }
    QInputMethodEvent commit;
    // The commit string puts the whole text into target at once, as an input method does when it
    // finishes a word.
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

} // namespace

class TestAccountReference : public QObject {
    Q_OBJECT

private:
    // One dialog per test, created in init and destroyed in cleanup.
    std::unique_ptr<AccountReferenceDialog> m_dialog;

    QLineEdit *Search() const { return m_dialog->findChild<QLineEdit *>(QStringLiteral("search")); }
    QTreeWidget *Tree() const { return m_dialog->findChild<QTreeWidget *>(QStringLiteral("accounts")); }

    // The iterator walks every item depth-first, children included, so the codes come out in tree
    // order.
    QStringList VisibleCodes() const
    {
        QStringList codes;
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
            if (!(*it)->isHidden())
                codes << (*it)->text(0);
        }
        return codes;
    }

    QString CurrentCode() const
    {
        const QTreeWidgetItem *item = Tree()->currentItem();
        // Empty when the tree has no current item, as after a search that finds nothing.
        return item ? item->text(0) : QString();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sends the key to whichever widget holds focus, so keys land where the dialog has put
        // focus.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

private slots:
    void init()
    {
        m_dialog = std::make_unique<AccountReferenceDialog>(SmallChart());
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        m_dialog->activateWindow();
        // Tests start typing at once, so init waits until focus has reached the search field.
        QTRY_COMPARE(QApplication::focusWidget(), Search());
    }

    void cleanup() { m_dialog.reset(); }

    void treeFollowsTheLevels()
    {
        QTreeWidget *tree = Tree();
        QStringList top;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            top << tree->topLevelItem(i)->text(0);
        // The top level is in code order, although SmallChart hands the chart over reversed.
        QCOMPARE(top, (QStringList{"1001", "1002", "1122", "2221"}));
        const QTreeWidgetItem *bank = tree->topLevelItem(1);
        QCOMPARE(bank->childCount(), 2);
        QCOMPARE(bank->child(1)->text(0), QStringLiteral("100202"));
        QCOMPARE(bank->child(1)->text(1), QString::fromUtf8("建设银行"));
        const QTreeWidgetItem *tax = tree->topLevelItem(3);
        QCOMPARE(tax->childCount(), 1);
        // 2221 has one child, 222101, and that child has its own child 22210101: three levels,
        // read from the code lengths.
        QCOMPARE(tax->child(0)->child(0)->text(0), QStringLiteral("22210101"));
        // Before anything is typed, the first account is current.
        QCOMPARE(CurrentCode(), QStringLiteral("1001"));
    }

    void searchAsYouType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QString>("current");
        QTest::newRow("search: code prefix") << "1002" << QStringList{"1002", "100201", "100202"} << "1002";
        QTest::newRow("search: deeper code keeps the accounts above")
            << "222101" << QStringList{"2221", "222101", "22210101"} << "222101";
        // Codes match by prefix only: 01 occurs inside 1001 and 100201 but starts no code, so
        // nothing is shown.
        QTest::newRow("search: code prefix is not a code inside")
            << "01" << QStringList{} << "";
        // 1002 and both of its sub-accounts have names containing 银行; current goes to the first
        // visible row, 1002.
        QTest::newRow("search: part of a name") << QString::fromUtf8("银行")
                                                << QStringList{"1002", "100201", "100202"} << "1002";
        // The parent 1002 is shown for context, but the current item is the match 100202, not the
        // first visible row.
        QTest::newRow("search: a sub-account's name shows its parent")
            << QString::fromUtf8("建设") << QStringList{"1002", "100202"} << "100202";
        QTest::newRow("search: nothing found") << "9" << QStringList{} << "";
    }

    void searchAsYouType()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, visible);
        QFETCH(QString, current);
        Type(Search(), typed);
        QCOMPARE(VisibleCodes(), visible);
        QCOMPARE(CurrentCode(), current);
        // Rubbing the search out shows the whole chart again.
        Search()->selectAll();
        Key(Qt::Key_Backspace);
        // All eight accounts are visible again once the search is cleared.
        QCOMPARE(VisibleCodes().size(), 8);
    }

    void chooseWithTheKeyboard_data()
    {
        QTest::addColumn<QString>("script");   // words: text to type, or a key name
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("choose: enter takes the current account") << "1122 Enter" << int(QDialog::Accepted)
                                                                 << QStringList{"1122"};
        // Current starts at 1001; Down goes to 1002, then to its first child 100201.
        QTest::newRow("choose: arrows walk the tree from the search")
            << "Down Down Enter" << int(QDialog::Accepted) << QStringList{"100201"};
        // 2221 is ticked before 1001, yet they come back in code order; Clear empties the search
        // without any key.
        QTest::newRow("choose: space ticks several, in code order")
            << "2221 Space Clear 1001 Space Enter" << int(QDialog::Accepted) << QStringList{"1001", "2221"};
        // Space ticks 1001, Down moves to 1002, and two Spaces tick and then untick it. With a
        // tick present, Enter delivers the ticked 1001, not the current 1002.
        QTest::newRow("choose: a second space unticks")
            << "Space Down Space Space Enter" << int(QDialog::Accepted) << QStringList{"1001"};
        QTest::newRow("choose: esc cancels what was ticked") << "1001 Space Escape" << int(QDialog::Rejected)
                                                             << QStringList{};
        // Enter with nothing current still accepts the dialog, with an empty choice.
        QTest::newRow("choose: nothing found, nothing chosen") << "9 Enter" << int(QDialog::Accepted)
                                                               << QStringList{};
    }

    void chooseWithTheKeyboard()
    {
        QFETCH(QString, script);
        QFETCH(int, result);
        QFETCH(QStringList, chosen);
        // The dialog must finish exactly once, whichever key ends it.
        QSignalSpy finished(m_dialog.get(), &QDialog::finished);
        for (const QString &word : script.split(QLatin1Char(' '))) {
            if (word == QLatin1String("Enter"))
                Key(Qt::Key_Return);
            else if (word == QLatin1String("Escape"))
                Key(Qt::Key_Escape);
            else if (word == QLatin1String("Space"))
                Key(Qt::Key_Space);
            else if (word == QLatin1String("Down"))
                Key(Qt::Key_Down);
            else if (word == QLatin1String("Clear"))
                Search()->clear();
            else
                Type(Search(), word);
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_dialog->result(), result);
        QCOMPARE(m_dialog->ChosenCodes(), chosen);
    }

    void doubleClickChoosesTheAccountWithTheTicked()
    {
        Key(Qt::Key_Space); // ticks 1001
        QTreeWidgetItem *receivable = Tree()->topLevelItem(2);
        const QRect row = Tree()->visualItemRect(receivable);
        // Aims five pixels into the name column, on the 1122 row.
        const QPoint onName(Tree()->columnViewportPosition(1) + 5, row.center().y());
        // What a user's double click delivers: a click, then the double click.
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
        QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        // The double-clicked 1122 joins the ticked 1001, and the result is sorted by code.
        QCOMPARE(m_dialog->ChosenCodes(), (QStringList{"1001", "1122"}));
    }

    // The six calls as the editor makes them; the dialog runs modally inside the second
    // reference call.
    void referenceCallsDeliverTheChoice_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<QString>("codes");
        QTest::newRow("reference: search given, enter chooses") << "100201" << int(Qt::Key_Return) << 1 << true
                                                                << "100201";
        QTest::newRow("reference: esc gives no choice") << "" << int(Qt::Key_Escape) << 0 << false << "";
        QTest::newRow("reference: a search that finds nothing gives no choice")
            << "9999" << int(Qt::Key_Return) << 0 << false << "";
    }

    void referenceCallsDeliverTheChoice()
    {
        QFETCH(QString, search);
        QFETCH(int, key);
        QFETCH(int, shown);
        QFETCH(bool, returned);
        QFETCH(QString, codes);
        // Drops the fixture's dialog, so the only dialog left is the one AccountReference opens.
        cleanup();
        auto ledger = std::make_shared<test::FakeLedgerService>();
        ledger->chart = SmallChart();
        ReferenceParams p;
        p.Viewpara1 = search;
        // Before Deliver, the parameters report no return.
        QVERIFY(!p.Returned());
        AccountReference d;
        d.SetLedgerService(ledger);
        d.SetLoginService(nullptr);
        d.Initialize();
        QCOMPARE(d.Prepare(p), qint16(8));
        QString seenSearch;
        test::ModalDriver modals;
        const auto dialog = modals.OnNext<QDialog>([&](QDialog *modal) {
            seenSearch = modal->findChild<QLineEdit *>(QStringLiteral("search"))->text();
            // Presses the fetched key on whichever widget inside the modal holds focus, which ends
            // the dialog.
            QTest::keyClick(modal->focusWidget(), Qt::Key(key));
        });
        // Show returns only after the handler has answered the modal: 1 for the row that chooses,
        // 0 for Escape or for a search that finds nothing.
        QCOMPARE(d.Show(), qint16(shown));
        QVERIFY(dialog->seen);
        // The search passed in Viewpara1 is already in the dialog's search field when the dialog
        // appears.
        QCOMPARE(seenSearch, search);
        d.Deliver(p);
        // Isreturn is set even when nothing was chosen.
        QVERIFY(!p.Isreturn.isNull());
        QCOMPARE(p.Returned(), returned);
        QCOMPARE(p.Viewreturn1, codes);
    }
};

// QTEST_MAIN provides the QApplication these widget tests need.
QTEST_MAIN(TestAccountReference)
#include "tst_accountref.moc"
