#pragma once

#include "EditGrid.h"
#include "FakeLedgerService.h"
#include "LedgerSchema.h"
#include "ScriptedMessages.h"
#include "SqlDatabase.h"
#include "TestDatabases.h"
#include "basVcat.h"
#include "frmVCAT.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

#include <memory>

namespace vcat::test {

enum class Entry { Typed, Pasted };

// A ledger on one engine that other connections and processes can open too, with the
// categories 记 (unrestricted), 收 (1001) and 付 (1002), the accounts 1001 and 1002, and the
// category editor over it.
struct GridLedger {
    explicit GridLedger(data::Engine engine) : db(NewTestDatabase(engine))
    {
        ledger::CreateLedgerSchema(*db);
        for (const char *code : {"1001", "1002"})
            db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values (?, ?, 1, 1)"),
                        {QString::fromLatin1(code), QString::fromLatin1(code)});
        const QStringList signs{QStringLiteral("记"), QStringLiteral("收"), QStringLiteral("付")};
        const QStringList names{QStringLiteral("记账凭证"), QStringLiteral("收款凭证"), QStringLiteral("付款凭证")};
        for (int i = 0; i < signs.size(); ++i)
            db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?, ?, ?, ?)"),
                        {signs.at(i), i + 1, names.at(i), i});
        db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, '1001')"), {signs.at(1)});
        db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, '1002')"), {signs.at(2)});
        const QString name = db->Connection().databaseName();
        if (engine == data::Engine::Sqlite) {
            url = name;
        } else {
            QUrl server(TestPostgresUrl());
            server.setPath(QLatin1Char('/') + name);
            url = server.toString();
        }
        service->database = db;
        service->workspace = db;
        service->accounts = {QStringLiteral("1001"), QStringLiteral("1002")};
        basVcat::SetLedger(service);
    }

    ~GridLedger()
    {
        form.reset();
        basVcat::ReleaseEditorState();
    }

    void Open()
    {
        form = std::make_unique<frmVCAT>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Grid()->SetFocus();
    }

    EditGrid *Grid() const { return form->findChild<EditGrid *>(QStringLiteral("grdDisMod")); }

    void GoTo(int row, int col)
    {
        Grid()->SetRow(row);
        Grid()->SetCol(col);
        Grid()->SetFocus();
    }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, key, modifiers);
    }

    // Opens the current cell's editor with F2 and enters text as a user would: typed key by key
    // (Latin-1 as keys, a control character as a key carrying it, anything else as an input
    // method's commit) or pasted from the clipboard; Enter ends the edit.
    void Enter(const QString &text, Entry how)
    {
        Key(Qt::Key_F2);
        QCOMPARE(Grid()->EditState(), 1);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor);
        if (how == Entry::Pasted) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QString run; // text an input method commits at once
            auto commit = [&run, editor] {
                if (run.isEmpty())
                    return;
                QInputMethodEvent event;
                event.setCommitString(run);
                QApplication::sendEvent(editor, &event);
                run.clear();
            };
            for (const QChar c : text) {
                if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                    commit();
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(editor, &press);
                } else if (c.unicode() < 0x100 && c.isPrint()) {
                    commit();
                    QTest::keyClick(editor, char(c.unicode()));
                } else {
                    run.append(c);
                }
            }
            commit();
        }
        Key(Qt::Key_Return);
        QTRY_COMPARE(Grid()->EditState(), 0);
    }

    // The rows of one select, each row's columns joined by '|', read on a connection of its own.
    QStringList Rows(const QString &select) const
    {
        auto again = data::SqlDatabase::Open(url);
        QStringList rows;
        QSqlQuery q(again->Connection());
        if (!q.exec(select))
            qFatal("%s: %s", qPrintable(select), qPrintable(q.lastError().text()));
        while (q.next()) {
            QStringList columns;
            for (int c = 0; c < q.record().count(); ++c)
                columns << (q.isNull(c) ? QStringLiteral("null") : q.value(c).toString());
            rows << columns.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Categories, their codes and the vouchers as stored.
    QStringList Snapshot() const
    {
        return Rows(QStringLiteral("select 'dsign', cSign, ctext, itype, isignseq from dsign order by isignseq, cSign"))
            + Rows(QStringLiteral("select 'dsigns', cSign, cCode from dsigns order by cSign, i_id"))
            + Rows(QStringLiteral("select 'voucher', csign, isignseq, ino_id, inid from GL_accvouch order by i_id"));
    }

    std::shared_ptr<data::SqlDatabase> db;
    QString url;
    std::shared_ptr<FakeLedgerService> service = std::make_shared<FakeLedgerService>();
    std::shared_ptr<ScriptedMessages> messages = ScriptedMessages::Install();
    std::unique_ptr<frmVCAT> form;
};

} // namespace vcat::test
