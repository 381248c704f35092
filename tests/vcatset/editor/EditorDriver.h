#pragma once

#include "EditGrid.h"
#include "EditorFixture.h"
#include "GridTyping.h"
#include "frmVCAT.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace vcat::test {

// The three categories most editor cases start from; 记 is in use.
inline const QList<StoredCategory> &DemoCategories()
{
    static const QList<StoredCategory> categories = {
        {1, QStringLiteral("记"), QStringLiteral("记账凭证"), 0, 1},
        {2, QStringLiteral("收"), QStringLiteral("收款凭证"), 1, 2},
        {3, QStringLiteral("付"), QStringLiteral("付款凭证"), 2, 3},
    };
    return categories;
}

inline QString DemoInUse() { return QStringLiteral("已有2张凭证使用此凭证类别，"); }

// Drives the real category editor on a fixture ledger as a user does: keys into the grid and
// its cell editors, commands by their actions; reads back what the ledger stored.
class EditorDriver {
protected:
    std::unique_ptr<EditorFixture> m_fixture;
    std::unique_ptr<frmVCAT> m_form;

    void Close()
    {
        m_form.reset();
        m_fixture.reset();
    }

    EditorFixture &F() { return *m_fixture; }
    EditGrid *Grid() const { return m_form->findChild<EditGrid *>(QStringLiteral("grdDisMod")); }
    QAction *Action(const char *name) const { return m_form->CommandAction(QLatin1String(name)); }
    QPushButton *Button(const char *name) const { return m_form->findChild<QPushButton *>(QLatin1String(name)); }

    // The demo categories (收 restricted to 1001, 付 to 1002), a small chart, then the editor.
    void Open()
    {
        F().Store(DemoCategories());
        F().StoreCodes(QStringLiteral("收"), {QStringLiteral("1001")});
        F().StoreCodes(QStringLiteral("付"), {QStringLiteral("1002")});
        F().ledger->usage.insert(QStringLiteral("记"), DemoInUse());
        OpenAsStored();
    }

    // The editor on whatever the ledger holds now, with the small chart.
    void OpenAsStored()
    {
        F().ledger->accounts = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("100201")};
        F().ledger->chart = {{QStringLiteral("1001"), QStringLiteral("库存现金"), 1, true},
                             {QStringLiteral("1002"), QStringLiteral("银行存款"), 1, false},
                             {QStringLiteral("100201"), QStringLiteral("工商银行"), 2, true}};
        m_form = std::make_unique<frmVCAT>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        Grid()->SetFocus();
    }

    void GoTo(int row, int col)
    {
        Grid()->SetRow(row);
        Grid()->SetCol(col);
        Grid()->SetFocus();
    }

    void Type(const QString &text) { TypeInto(Grid(), text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { KeyTo(Grid(), key, modifiers); }
    void PickType(int steps) { test::PickType(Grid(), steps); }

    void Add() { QTest::keyClick(Grid(), Qt::Key_I, Qt::ControlModifier); }

    // sign|name|itype|isignseq of every category, in stored order.
    QStringList Stored()
    {
        QStringList rows;
        auto rs = F().db->OpenRecordset(QStringLiteral("select cSign, ctext, itype, isignseq from dsign order by isignseq, cSign"),
                                        dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant type = rs->Fields(QStringLiteral("itype")).Value;
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(rs->Fields(QStringLiteral("cSign")).Value.toString(),
                             rs->Fields(QStringLiteral("ctext")).Value.toString(),
                             type.isNull() ? QStringLiteral("null") : type.toString(),
                             rs->Fields(QStringLiteral("isignseq")).Value.toString());
        }
        return rows;
    }

    QStringList Codes(const QString &sign)
    {
        QStringList codes;
        auto rs = F().db->OpenRecordset(QStringLiteral("select cCode from dsigns where cSign=? order by i_id"),
                                        dbOpenSnapshot, {sign});
        for (; !rs->Eof(); rs->MoveNext())
            codes << rs->Fields(QStringLiteral("cCode")).Value.toString();
        return codes;
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const auto &m : m_fixture->messages->shown)
            texts << m.text;
        return texts;
    }
};

} // namespace vcat::test
