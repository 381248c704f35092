/*
 * Feeds each hostile input into one column of the category editor's new row, once typed and once
 * pasted on every test engine, and checks the result. The data function crosses engines, entry
 * methods and Cases; each row opens a fresh GridLedger, adds a row with Ctrl+I, fills the other
 * cells with valid values, enters the input and leaves the row with Up to trigger the save. A case
 * with an empty message must save the expected value and grow the snapshot; otherwise the last
 * message and title must match and storage must be unchanged. CheckStoredRules then checks every
 * stored category.
 */
#include "GridLedger.h"

#include <QRegularExpression>

using namespace vcat;
using namespace vcat::test;
using data::Engine;

namespace {

// Expected refusal texts and message title, compared literally with the last message shown.
const QString kForbidden = QStringLiteral("不能输入#或\"！");
const QString kErrorHint = QStringLiteral("错误提示");
const QString kWrongCode = QStringLiteral("科目编码有误！");

// One hostile input: an empty message means the input must save as stored, otherwise it must be
// refused with that message and title.
struct Case {
    // Becomes the test row's name after the engine and entry prefix.
    const char *name;
    // Grid column: 1 sign, 2 name, 3 restriction type, 4 account codes.
    int col;
    QString input;
    QString stored;  // what the column holds afterwards (codes comma-joined), when saved
    QString message; // the refusal, when refused
    QString title;
};

// Repeat("1001,1002,", 30) gives 300 characters.
QString Repeat(const QString &piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

QList<Case> Cases()
{
    // 4 + 291 + 5 = 300 characters; ",1002" starts at index 295, so cutting to 255 leaves "1001"
    // and blanks, and only 1001 is stored.
    const QString s300blanks = QStringLiteral("1001") + QString(291, QLatin1Char(' ')) + QStringLiteral(",1002");
    return {
        // Sign: at most 2 characters, trimmed and upper-cased; # and " refused.
        {"sign: control characters are dropped", 1, QStringLiteral("\x01" "a\x1b"), QStringLiteral("A"), {}, {}},
        {"sign: a third character is not taken", 1, QStringLiteral("abc"), QStringLiteral("AB"), {}, {}},
        {"sign: # refused", 1, QStringLiteral("a#"), {}, kForbidden, kErrorHint},
        {"sign: double quote refused", 1, QStringLiteral("\"a"), {}, kForbidden, kErrorHint},
        {"sign: quote and semicolon stored as they are", 1, QStringLiteral("';"), QStringLiteral("';"), {}, {}},
        {"sign: SQL comment stored as it is", 1, QStringLiteral("--"), QStringLiteral("--"), {}, {}},
        {"sign: emoji stored as it is", 1, QStringLiteral("😀"), QStringLiteral("😀"), {}, {}},
        {"sign: an emoji that does not fit is not cut in half", 1, QStringLiteral("a😀"), QStringLiteral("A"), {}, {}},
        {"sign: full-width letters upper-cased", 1, QStringLiteral("ａｂ"), QStringLiteral("ＡＢ"), {}, {}},
        {"sign: U+3000 blanks trimmed", 1, QStringLiteral("\u3000q\u3000"), QStringLiteral("Q"), {}, {}},
        {"sign: only U+3000 blanks is empty", 1, QStringLiteral("\u3000\u3000"), {},
         QStringLiteral("凭证类别字不能为空！"), kErrorHint},
        {"sign: combining mark kept", 1, QStringLiteral("e\u0301"), QStringLiteral("E\u0301"), {}, {}},
        {"sign: HTML kept as text", 1, QStringLiteral("<b>"), QStringLiteral("<B"), {}, {}},
        {"sign: right-to-left override kept", 1, QStringLiteral("\u202Ea"), QStringLiteral("\u202EA"), {}, {}},
        {"sign: another category's sign refused", 1, QStringLiteral("记"), {},
         QStringLiteral("凭证类别字不能重复！"), kErrorHint},
        // Name: at most 14 characters, trimmed and upper-cased; # and " refused.
        {"name: a fifteenth letter is not taken", 2, QStringLiteral("abcdefghijklmno"), QStringLiteral("ABCDEFGHIJKLMN"), {}, {}},
        {"name: a fifteenth Chinese character is not taken", 2, QStringLiteral("一二三四五六七八九十甲乙丙丁戊"),
         QStringLiteral("一二三四五六七八九十甲乙丙丁"), {}, {}},
        {"name: SQL fragment stored as text", 2, QStringLiteral("x'); drop table dsign; --"),
         QStringLiteral("X'); DROP TABL"), {}, {}},
        {"name: apostrophe stored", 2, QStringLiteral("it's"), QStringLiteral("IT'S"), {}, {}},
        {"name: HTML kept as text", 2, QStringLiteral("<b>粗</b>"), QStringLiteral("<B>粗</B>"), {}, {}},
        {"name: script tag kept as text", 2, QStringLiteral("<script>x</script>"), QStringLiteral("<SCRIPT>X</SCR"), {}, {}},
        {"name: emoji, skin tone and combining mark kept", 2, QStringLiteral("👍🏽cafe\u0301"),
         QStringLiteral("👍🏽CAFE\u0301"), {}, {}},
        {"name: control characters are dropped", 2, QStringLiteral("a\r\nb\tc\x7f"), QStringLiteral("ABC"), {}, {}},
        {"name: full-width letters and U+3000 blanks", 2, QStringLiteral("\u3000ｃａｓｈ\u3000"), QStringLiteral("ＣＡＳＨ"), {}, {}},
        {"name: only U+3000 blanks is empty", 2, QStringLiteral("\u3000\u3000"), {},
         QStringLiteral("凭证类别名称不能为空！"), kErrorHint},
        {"name: # refused", 2, QStringLiteral("no#1"), {}, kForbidden, kErrorHint},
        {"name: double quotes refused", 2, QStringLiteral("\"q\""), {}, kForbidden, kErrorHint},
        {"name: another category's name refused", 2, QStringLiteral("收款凭证"), {},
         QStringLiteral("凭证类别名称不能重复！"), kErrorHint},
        // Accounts of a restricted category: at most 255 characters, codes the chart knows.
        {"accounts: 300 characters cut to 255 repeat a code", 4, Repeat(QStringLiteral("1001,1002,"), 30), {},
         QStringLiteral("科目编码不能重复！"), kErrorHint},
        {"accounts: 300 characters, the code past 255 is not taken", 4, s300blanks, QStringLiteral("1001"), {}, {}},
        {"accounts: full-width comma is no separator", 4, QStringLiteral("1001，1002"), {}, kWrongCode, kErrorHint},
        {"accounts: U+3000 blanks around codes dropped", 4, QStringLiteral("\u30001001\u3000,\u30001002"),
         QStringLiteral("1001,1002"), {}, {}},
        {"accounts: SQL fragment is a wrong code", 4, QStringLiteral("1001' or '1'='1"), {}, kWrongCode, kErrorHint},
        {"accounts: SQL statement after a comma", 4, QStringLiteral("1001,1002');delete from dsigns;--"), {},
         kWrongCode, kErrorHint},
        {"accounts: full-width digits are a wrong code", 4, QStringLiteral("１００１"), {}, kWrongCode, kErrorHint},
        {"accounts: control characters are dropped", 4, QStringLiteral("1001\n,\t1002"), QStringLiteral("1001,1002"), {}, {}},
        {"accounts: emoji is a wrong code", 4, QStringLiteral("1001,😀"), {}, kWrongCode, kErrorHint},
        {"accounts: HTML is a wrong code", 4, QStringLiteral("<b>1001</b>"), {}, kWrongCode, kErrorHint},
        {"accounts: combining mark makes a wrong code", 4, QStringLiteral("1001\u0301"), {}, kWrongCode, kErrorHint},
        // Restriction type: a pick list takes no text.
        {"type: text into the pick list is not taken", 3, QStringLiteral("4'--"), QStringLiteral("0"), {}, {}},
    };
}

// True for a C0 control or DEL, a high surrogate not followed by a low one, or a low surrogate not
// preceded by a high one; "a" followed by a lone high surrogate at the end is true.
bool HasControlOrLoneSurrogate(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
        if (c.isHighSurrogate() && (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()))
            return true;
        if (c.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace

// Needed so Entry can be a QTest column and fetched with QFETCH.
Q_DECLARE_METATYPE(Entry)

// Hostile input typed and pasted into each column of the category editor's new row, on every
// engine: each ends in the rules' refusal or is stored exactly as the grid shows it, and
// nothing the checks forbid reaches the ledger.
class TestHostileInput : public QObject {
    Q_OBJECT

private:
    // One ledger per test row, replaced in the test and dropped in cleanup.
    std::unique_ptr<GridLedger> m_ledger;
    GridLedger &L() { return *m_ledger; }

    // What the tested column holds in storage for the new category (stored at position 4).
    QString StoredColumn(int col)
    {
        // Codes are joined in insertion order (i_id), so "1001,1002" means 1001 was written first.
        if (col == 4) {
            return L().Rows(QStringLiteral("select s.cCode from dsigns s join dsign d on d.cSign=s.cSign "
                                           "where d.isignseq=4 order by s.i_id"))
                .join(QLatin1Char(','));
        }
        // Joining with '/' makes two categories at position 4 show up as a mismatch instead of
        // passing silently.
        const char *column = col == 1 ? "cSign" : col == 2 ? "ctext" : "itype";
        return L().Rows(QStringLiteral("select %1 from dsign where isignseq=4").arg(QLatin1String(column))).join(QLatin1Char('/'));
    }

    // The rules hold for every stored category: a sign of 1 or 2 characters, a name of 1 to 14,
    // neither with #, " or a control character, no half of a surrogate pair; codes the chart knows.
    void CheckStoredRules()
    {
        for (const QString &row : L().Rows(QStringLiteral("select cSign, ctext from dsign"))) {
            const QString sign = row.section(QLatin1Char('|'), 0, 0);
            // section from 1 to the end keeps any further '|' inside the name.
            const QString name = row.section(QLatin1Char('|'), 1);
            QVERIFY2(!sign.isEmpty() && sign.size() <= 2, qPrintable(row));
            QVERIFY2(!name.isEmpty() && name.size() <= 14, qPrintable(row));
            for (const QString &text : {sign, name}) {
                QVERIFY2(!text.contains(QLatin1Char('#')) && !text.contains(QLatin1Char('"')), qPrintable(row));
                QVERIFY2(!HasControlOrLoneSurrogate(text), qPrintable(row));
            }
        }
        // 1001 and 1002 are the only codes any case may store, so anything else reached the ledger
        // past the checks.
        for (const QString &code : L().Rows(QStringLiteral("select cCode from dsigns")))
            QVERIFY2(code == QLatin1String("1001") || code == QLatin1String("1002"), qPrintable(code));
    }

private slots:
    // Drops the ledger after every row, so no row sees another's data.
    void cleanup() { m_ledger.reset(); }

    void enteredIntoTheNewRow_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<Entry>("how");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // Every case runs for every engine, once typed and once pasted.
        for (Engine engine : TestEngines()) {
            for (Entry how : {Entry::Typed, Entry::Pasted}) {
                const QByteArray prefix = EngineName(engine).toUtf8() + (how == Entry::Typed ? ", typed: " : ", pasted: ");
                for (const Case &c : Cases()) {
                    QTest::newRow((prefix + c.name).constData())
                        << engine << how << c.col << c.input << c.stored << c.message << c.title;
                }
            }
        }
    }

    void enteredIntoTheNewRow()
    {
        QFETCH(Engine, engine);
        QFETCH(Entry, how);
        QFETCH(int, col);
        QFETCH(QString, input);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(QString, title);
        VCAT_REQUIRE_ENGINE(engine);
        m_ledger = std::make_unique<GridLedger>(engine);
        L().Open();
        const QStringList before = L().Snapshot();

        QTest::keyClick(L().Grid(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(L().Grid()->Rows(), 5);
        // The other cells hold what passes the rules.
        const QStringList others{QString(), QStringLiteral("N"), QStringLiteral("NEW"),
                                 col == 4 ? QStringLiteral("凭证必有") : QStringLiteral("无限制"), QString()};
        for (int c = 1; c <= 4; ++c) {
            if (c != col)
                L().Grid()->SetTextMatrix(4, c, others.at(c));
        }
        // Going back to the cell after entering puts the cursor on the tested column, so Up leaves
        // row 4 from there and triggers the save.
        L().GoTo(4, col);
        EnterText(L().Grid(), input, how);
        L().GoTo(4, col);
        KeyTo(L().Grid(), Qt::Key_Up);

        if (message.isEmpty()) {
            QCOMPARE(L().messages->shown.size(), 0);
            QCOMPARE(StoredColumn(col), stored);
            // The type column stores a number while the grid shows the pick-list text, so only
            // storage is compared for it.
            if (col != 3)
                QCOMPARE(L().Grid()->TextMatrix(4, col), stored);
            // A save adds one category row, and for accounts one code row per code as well:
            // "1001,1002" adds 1 + 2 = 3 entries.
            QCOMPARE(L().Snapshot().size(), before.size() + (col == 4 ? 1 + stored.count(QLatin1Char(',')) + 1 : 1));
        } else {
            // Only the last message is compared; the snapshot must be unchanged, so a refused
            // input wrote nothing.
            QVERIFY(!L().messages->shown.isEmpty());
            QCOMPARE(L().messages->shown.last().text, message);
            QCOMPARE(L().messages->shown.last().title, title);
            QCOMPARE(L().Snapshot(), before);
            // The user is kept on the row to put it right.
            QCOMPARE(L().Grid()->Row(), 4);
        }
        // Runs for saves and refusals alike, so a refused row cannot have left forbidden text in
        // any stored category.
        CheckStoredRules();
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
