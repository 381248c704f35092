/*
 * Tests the Qt message service that the component shows its messages through. It checks which
 * service the component ends up using, how a numeric style becomes an icon, a button set and a
 * default button, and how a real modal box looks and answers. For the live box, ModalDriver
 * reaches it once it is open, reads it and presses Enter, so the value returned is the answer of
 * the default button.
 */
#include "MessageServiceTest.h"

#include "QtMessageService.h"
#include "ModalDriver.h"
#include "ScriptedMessages.h"
#include "clsVcatSet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace vcat;


// Needed so these enum types can serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

// Runs first in the executable: before it nothing has installed a message service.
void MessageServiceTest::componentInstallsQtServiceWhenNoneInstalled()
{
    // Building the component alone must leave a QtMessageService as the current one.
    clsVcatSet component;
    QVERIFY(dynamic_cast<QtMessageService *>(&Messages()));
}

void MessageServiceTest::componentKeepsAnInstalledService()
{
    // Installed before the component exists; afterwards Messages() must still return this same
    // object, not a replacement.
    auto recorder = test::ScriptedMessages::Install();
    clsVcatSet component;
    QCOMPARE(&Messages(), static_cast<MessageService *>(recorder.get()));
}

void MessageServiceTest::lookPerStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");

    QTest::newRow("information 64: information icon, OK")
        << 64 << QMessageBox::Information << int(QMessageBox::Ok) << QMessageBox::Ok;
    QTest::newRow("critical 16: stop icon, OK")
        << 16 << QMessageBox::Critical << int(QMessageBox::Ok) << QMessageBox::Ok;
    // 260 is 4 plus 256. The 4 alone gives Yes/No with Yes as default, as the next row shows, so
    // adding 256 makes No the default.
    QTest::newRow("question 4+256: no icon, Yes/No, No default")
        << 260 << QMessageBox::NoIcon << int(QMessageBox::Yes | QMessageBox::No) << QMessageBox::No;
    QTest::newRow("Yes/No 4 alone: Yes default")
        << 4 << QMessageBox::NoIcon << int(QMessageBox::Yes | QMessageBox::No) << QMessageBox::Yes;
    QTest::newRow("default beyond the buttons: the last one")
        << 512 << QMessageBox::NoIcon << int(QMessageBox::Ok) << QMessageBox::Ok;
}

void MessageServiceTest::lookPerStyle()
{
    QFETCH(int, style);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(int, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);

    const MessageBoxLook look = LookOf(style);
    QCOMPARE(look.icon, icon);
    QCOMPARE(int(look.buttons), buttons);
    QCOMPARE(look.defaultButton, defaultButton);
}

void MessageServiceTest::boxShowsChineseButtonsAndAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("buttonTexts");
    QTest::addColumn<int>("answer");

    QTest::newRow("question: 是/否, Enter takes the default No")
        << MsgStyle::YesNoDefaultNo << QStringList{QStringLiteral("是"), QStringLiteral("否")}
        << MsgAnswer::No;
    QTest::newRow("critical: one OK button in Chinese")
        << MsgStyle::Critical << QStringList{QStringLiteral("确定")} << MsgAnswer::Ok;
}

void MessageServiceTest::boxShowsChineseButtonsAndAnswers()
{
    QFETCH(int, style);
    QFETCH(QStringList, buttonTexts);
    QFETCH(int, answer);

    QStringList seen;
    QString title;
    test::ModalDriver modals;
    // Looked at, then answered as a user pressing Enter would.
    const auto visit = modals.OnNext<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            seen << b->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
        QTest::keyClick(box, Qt::Key_Return);
    });

    QtMessageService service;
    const int result = service.Show(QStringLiteral("是否删除？"), style, QStringLiteral("删除确认"));

    // The visit record must show the box was reached and not left open after Enter.
    QVERIFY(visit->seen && !visit->leftOpen);
    QCOMPARE(title, QStringLiteral("删除确认"));
    // Both lists are sorted, so only the set of labels is compared, not their order in the box.
    seen.sort();
    buttonTexts.sort();
    QCOMPARE(seen, buttonTexts);
    QCOMPARE(result, answer);
}

// A function name or usage text from the ledger may hold markup: the box shows it as typed,
// never as a heading, a link or an image.
void MessageServiceTest::boxShowsTextFromTheLedgerAsText()
{
    const QString text = QStringLiteral("您没有执行[<h1>大</h1><a href=\"http://x\">链接</a>"
                                        "<img src=\"/etc/passwd\">]功能的权限！");
    int format = -1;
    QString shown;
    test::ModalDriver modals;
    modals.OnNext<QMessageBox>([&](QMessageBox *box) {
        // Found by its object name; if the label is missing, format stays -1 and shown stays
        // empty, so both checks below fail.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        format = label ? int(label->textFormat()) : -1;
        shown = label ? label->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });

    QtMessageService().Show(text, MsgStyle::Critical, QStringLiteral("网络信息"));

    // Plain text format together with unchanged text means the markup is shown as typed.
    QCOMPARE(format, int(Qt::PlainText));
    QCOMPARE(shown, text);
}
