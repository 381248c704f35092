// The calculator: its keys and keyboard, exact decimal sums, the error state, memory, the
// clipboard, and Show with its settings.
#include "Calculator.h"
#include "CalculatorWindow.h"
#include "ModalDriver.h"
#include "Twips.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vcat;
using namespace vcat::calc;
using namespace vcat::test;

namespace {

const QString DivideByZero = QStringLiteral("除数不能为零");
const QString Overflow = QStringLiteral("溢出");

QString ShownText(CalculatorWindow &w)
{
    return w.findChild<QLabel *>(QStringLiteral("display"))->text();
}

// Clicks the buttons for a space-separated key sequence; a run of digits and points is typed
// key by key ("12.5" is four clicks).
void ClickKeys(CalculatorWindow &w, const QString &sequence)
{
    static const QHash<QString, QString> names = {
        {"+", "keyAdd"},     {"-", "keySubtract"}, {"*", "keyMultiply"}, {"/", "keyDivide"},
        {"%", "keyPercent"}, {"=", "keyEquals"},   {"neg", "keyNegate"},  {"C", "keyC"},
        {"CE", "keyCE"},     {"back", "keyBack"},  {"MC", "keyMC"},       {"MR", "keyMR"},
        {"M+", "keyMPlus"},  {"M-", "keyMMinus"},  {"copy", "keyCopy"},
    };
    QStringList buttons;
    for (const QString &token : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (names.contains(token)) {
            buttons << names.value(token);
            continue;
        }
        for (QChar c : token)
            buttons << (c == QLatin1Char('.') ? QStringLiteral("keyPoint") : QStringLiteral("key") + c);
    }
    for (const QString &name : buttons) {
        auto *button = w.findChild<QPushButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Types at the keyboard; {Enter}, {Back}, {Del}, {Esc}, {F9} and {Ctrl+C} stand for those keys.
void TypeKeys(QWidget *w, const QString &typed)
{
    static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> specials = {
        {"Enter", {Qt::Key_Return, Qt::NoModifier}}, {"Back", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Del", {Qt::Key_Delete, Qt::NoModifier}},   {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
        {"F9", {Qt::Key_F9, Qt::NoModifier}},        {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier}},
    };
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed.at(i) == QLatin1Char('{')) {
            const qsizetype end = typed.indexOf(QLatin1Char('}'), i);
            const auto key = specials.value(typed.mid(i + 1, end - i - 1));
            QTest::keyClick(w, key.first, key.second);
            i = end;
        } else {
            QTest::keyClicks(w, QString(typed.at(i)));
        }
    }
}

} // namespace

class TestCalculator : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");

        QTest::newRow("entry: thousands separators") << "1234567" << "1,234,567";
        QTest::newRow("entry: separators only in the integer part") << "1234.5678" << "1,234.5678";
        QTest::newRow("entry: typed trailing zeros stay") << "0.10" << "0.10";
        QTest::newRow("entry: leading zeros go") << "007" << "7";
        QTest::newRow("entry: a point first means 0.") << ".5" << "0.5";
        QTest::newRow("entry: a trailing point counts as typed") << "1. + 2 =" << "3";
        QTest::newRow("entry: one point only") << "1.2.3" << "1.23";
        QTest::newRow("entry: sixteen digits, the seventeenth ignored") << "12345678901234567" << "1,234,567,890,123,456";
        QTest::newRow("entry: ± on what is typed") << "1234 neg" << "-1,234";

        QTest::newRow("exact: 0.1 + 0.2") << "0.1 + 0.2 =" << "0.3";
        QTest::newRow("exact: 0.3 − 0.1") << "0.3 - 0.1 =" << "0.2";
        QTest::newRow("exact: 1.1 × 1.1") << "1.1 * 1.1 =" << "1.21";
        QTest::newRow("exact: 4.35 × 100") << "4.35 * 100 =" << "435";
        QTest::newRow("exact: 19.99 × 3") << "19.99 * 3 =" << "59.97";
        QTest::newRow("exact: a cent onto 99,999,999.99") << "99999999.99 + 0.01 =" << "100,000,000";
        QTest::newRow("exact: sixteen digits of cents") << "12345678901234.56 + 0.01 =" << "12,345,678,901,234.57";
        // Each of the next three comes out wrong on binary doubles even at 16 digits.
        QTest::newRow("exact: (0.1 + 0.7) × 10") << "0.1 + 0.7 = * 10 =" << "8";
        QTest::newRow("exact: the difference of two close amounts") << "1234567890123.45 - 1234567890123.44 =" << "0.01";
        QTest::newRow("exact: sixteen-digit integers") << "9007199254740993 + 0 =" << "9,007,199,254,740,993";
        QTest::newRow("exact: 1 ÷ 3 × 3 comes back to 1") << "1 / 3 * 3 =" << "1";
        QTest::newRow("rounding: 1 ÷ 3 to the display's digits") << "1 / 3 =" << "0.333333333333333";
        QTest::newRow("rounding: 2 ÷ 3 rounds the last digit up") << "2 / 3 =" << "0.666666666666667";
        QTest::newRow("rounding: negative results round alike") << "0 - 2 / 3 =" << "-0.666666666666667";
        QTest::newRow("rounding: no negative zero") << "0 - 0.000000000000001 / 10 =" << "0";

        QTest::newRow("order: left to right as keyed") << "2 + 3 * 4 =" << "20";
        QTest::newRow("order: the running result shows at the next operator") << "2 + 3 *" << "5";
        QTest::newRow("order: a second operator replaces the first") << "2 + * 3 =" << "6";
        QTest::newRow("order: = again repeats the last operation") << "2 + 3 = =" << "8";
        QTest::newRow("order: = right after an operator takes the shown value") << "2 + =" << "4";
        QTest::newRow("order: a new number after = starts afresh") << "2 + 3 = 7 =" << "7";
        QTest::newRow("order: negative result") << "5 - 8 =" << "-3";

        QTest::newRow("percent: added to its base") << "200 + 10 % =" << "220";
        QTest::newRow("percent: taken off its base") << "200 - 10 % =" << "180";
        QTest::newRow("percent: shows the share") << "200 + 10 %" << "20";
        QTest::newRow("percent: of a product") << "200 * 10 % =" << "20";
        QTest::newRow("percent: alone divides by 100") << "50 %" << "0.5";

        QTest::newRow("sign: ± before an operator") << "5 neg + 2 =" << "-3";
        QTest::newRow("sign: ± on a result") << "2 + 3 = neg" << "-5";

        QTest::newRow("clear: CE drops only the entry") << "12 + 3 CE 4 =" << "16";
        QTest::newRow("clear: C drops everything") << "12 + 3 C" << "0";
        QTest::newRow("clear: nothing pending after C") << "12 + 3 C 4 =" << "4";
        QTest::newRow("backspace: drops the last digit") << "1234 back" << "123";
        QTest::newRow("backspace: the last digit leaves 0") << "5 back back" << "0";
        QTest::newRow("backspace: a point, then its digits") << "1.25 back back" << "1.";
        QTest::newRow("backspace: a result stays") << "2 + 3 = back" << "5";

        QTest::newRow("memory: M+ adds up") << "5 M+ 3 M+ MR" << "8";
        QTest::newRow("memory: M− takes off") << "5 M+ 2 M- MR" << "3";
        QTest::newRow("memory: MC empties it") << "5 M+ MC MR" << "0";
        QTest::newRow("memory: C keeps it") << "5 M+ C MR" << "5";
        QTest::newRow("memory: exact as well") << "0.1 M+ 0.2 M+ MR" << "0.3";
        QTest::newRow("memory: a result goes in") << "6 * 7 = M+ C MR + 1 =" << "43";

        QTest::newRow("divide by zero: an error, no result") << "5 / 0 =" << DivideByZero;
        QTest::newRow("divide by zero: 0 ÷ 0 as well") << "0 / 0 =" << DivideByZero;
        QTest::newRow("divide by zero: found at the next operator") << "5 / 0 +" << DivideByZero;
        QTest::newRow("divide by zero: operators are ignored while it shows") << "5 / 0 = + 3 =" << "3";
        QTest::newRow("divide by zero: C clears it") << "5 / 0 = C" << "0";
        QTest::newRow("divide by zero: a digit starts anew") << "5 / 0 = 7 + 1 =" << "8";
        QTest::newRow("divide by zero: memory keys are ignored") << "9 M+ 5 / 0 = M+ C MR" << "9";
        QTest::newRow("overflow: past sixteen digits") << "9999999999999999 + 1 =" << Overflow;
        QTest::newRow("overflow: of a product") << "99999999 * 999999999 =" << Overflow;
        QTest::newRow("overflow: rounding that carries past sixteen digits") << "9999999999999999 + 0.5 =" << Overflow;
    }

    void keys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        CalculatorWindow w;
        ClickKeys(w, keys);
        QCOMPARE(ShownText(w), display);
    }

    void keyboard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("display");
        QTest::newRow("keyboard: digits, point, + and Enter") << "0.1+0.2{Enter}" << "0.3";
        QTest::newRow("keyboard: * and =") << "1234.5*2=" << "2,469";
        QTest::newRow("keyboard: / and -") << "10/4-0.5=" << "2";
        QTest::newRow("keyboard: %") << "200+5%{Enter}" << "210";
        QTest::newRow("keyboard: Backspace") << "123{Back}" << "12";
        QTest::newRow("keyboard: Delete is CE") << "5+9{Del}1{Enter}" << "6";
        QTest::newRow("keyboard: Esc is C") << "5+9{Esc}" << "0";
        QTest::newRow("keyboard: F9 is ±") << "5{F9}" << "-5";
        QTest::newRow("keyboard: divide by zero") << "1/0{Enter}" << DivideByZero;
        QTest::newRow("keyboard: letters do nothing") << "12abc" << "12";
    }

    void keyboard()
    {
        QFETCH(QString, typed);
        QFETCH(QString, display);
        CalculatorWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TypeKeys(&w, typed);
        QCOMPARE(ShownText(w), display);
        QVERIFY(w.isVisible());
    }

    void escapeClosesOnlyACleanCalculator()
    {
        CalculatorWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TypeKeys(&w, QStringLiteral("5+2{Esc}"));
        QVERIFY(w.isVisible());
        QCOMPARE(ShownText(w), QStringLiteral("0"));
        TypeKeys(&w, QStringLiteral("{Esc}"));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void memoryMark()
    {
        CalculatorWindow w;
        auto *mark = w.findChild<QLabel *>(QStringLiteral("memoryMark"));
        QCOMPARE(mark->text(), QString());
        ClickKeys(w, QStringLiteral("5 M+"));
        QCOMPARE(mark->text(), QStringLiteral("M"));
        ClickKeys(w, QStringLiteral("5 M-"));
        QCOMPARE(mark->text(), QString());
        ClickKeys(w, QStringLiteral("3 M- MC"));
        QCOMPARE(mark->text(), QString());
    }

    void copyPutsThePlainNumberOnTheClipboard_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("copy: key, without separators") << "1234.5 * 2 = copy" << "" << "2469";
        QTest::newRow("copy: Ctrl+C") << "0.1 + 0.2 =" << "{Ctrl+C}" << "0.3";
        QTest::newRow("copy: what is being typed") << "12345.60" << "{Ctrl+C}" << "12345.6";
        QTest::newRow("copy: negative") << "7 neg copy" << "" << "-7";
        QTest::newRow("copy: nothing in the error state") << "1 / 0 = copy" << "{Ctrl+C}" << "before";
    }

    void copyPutsThePlainNumberOnTheClipboard()
    {
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, clipboard);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        CalculatorWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickKeys(w, keys);
        TypeKeys(&w, typed);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void keysNeverTakeTheFocus()
    {
        CalculatorWindow w;
        for (QPushButton *button : w.findChildren<QPushButton *>()) {
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
        }
    }

    void showUsesItsSettings_data()
    {
        QTest::addColumn<QVariant>("left");
        QTest::addColumn<QVariant>("top");
        QTest::addColumn<QVariant>("startValue");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("result");   // after "×2 Enter"
        QTest::newRow("show: no place given, centred over the owner") << QVariant() << QVariant() << QVariant(0) << "0" << "0";
        QTest::newRow("show: at the given place") << QVariant(1440) << QVariant(720) << QVariant(3) << "3" << "6";
        QTest::newRow("show: only left given") << QVariant(2880) << QVariant() << QVariant("1234.5") << "1,234.5" << "2469";
        QTest::newRow("show: a start value that is no number shows 0") << QVariant() << QVariant(300) << QVariant("abc") << "0" << "0";
    }

    void showUsesItsSettings()
    {
        QFETCH(QVariant, left);
        QFETCH(QVariant, top);
        QFETCH(QVariant, startValue);
        QFETCH(QString, display);
        QFETCH(QString, result);
        QWidget owner;
        owner.setGeometry(100, 80, 600, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        Calculator calculator;
        if (left.isValid())
            calculator.SetLeft(left.toInt());
        if (top.isValid())
            calculator.SetTop(top.toInt());
        calculator.SetStartValue(startValue);
        calculator.SetCaption(QStringLiteral("计算器"));

        QString title, shown;
        QPoint at, centred;
        QWidget *parent = nullptr;
        ModalDriver modals(ModalDriver::Others::Close);
        const auto window = modals.OnNext<CalculatorWindow>(
            [&](CalculatorWindow *w) {
                title = w->windowTitle();
                shown = ShownText(*w);
                at = w->pos();
                centred = owner.frameGeometry().center() - QPoint(w->width() / 2, w->height() / 2);
                parent = w->parentWidget();
                TypeKeys(w, QStringLiteral("*2{Enter}"));
                w->accept();
            });
        QVariant given;
        calculator.Show(owner.winId(), given);

        QVERIFY(window->seen);
        QCOMPARE(title, QStringLiteral("计算器"));
        QCOMPARE(shown, display);
        QCOMPARE(parent, &owner);
        QCOMPARE(at.x(), left.isValid() ? TwipsToPxX(left.toInt(), &owner) : centred.x());
        QCOMPARE(at.y(), top.isValid() ? TwipsToPxY(top.toInt(), &owner) : centred.y());
        // The result is the number shown at the close, without separators.
        QCOMPARE(given.toString(), result);
    }
};

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
