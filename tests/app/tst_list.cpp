#include "HostRun.h"
#include "SqlDatabase.h"
#include "TestDatabases.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using vcat::test::HostRun;

// `vcatset list` against a real ledger, as a user runs it: what it prints, and how it refuses.
class ListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void list_data();
    void list();

private:
    QString Ledger(const QString &engine, const QString &content);
    QTemporaryDir m_dir;
    // Folders of their own for the read-only copies: another account must reach them.
    std::vector<std::unique_ptr<QTemporaryDir>> m_readOnlyFolders;
    int m_ledgers = 0;
};

namespace {

const QString kInsert = QStringLiteral("INSERT INTO dsign (csign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)");

// Categories in another order than stored, a quote, a null type (unrestricted) and name, restricted codes in
// the order entered, and codes of an unrestricted category that are not shown.
void FillAsTheEditorShowsThem(vcat::data::SqlDatabase &db)
{
    db.Execute(kInsert, {"收", 2, "收款凭证", 1});
    db.Execute(kInsert, {"'", 1, "O'Brien 😀", 0});
    db.Execute(kInsert, {"付", 3, QVariant(), QVariant()});
    for (const char *code : {"1002", "1001"})
        db.Execute(QStringLiteral("insert into dsigns (csign, ccode) values ('收', ?)"), {QString::fromLatin1(code)});
    db.Execute(QStringLiteral("insert into dsigns (csign, ccode) values ('''', '1001')"));
}

// Control characters, line and bidirectional marks: each category still one line.
void FillWithControlCharacters(vcat::data::SqlDatabase &db)
{
    db.Execute(kInsert, {QStringLiteral("记"), 1, QStringLiteral("a\tb\nc\rd"), 0});
    db.Execute(kInsert, {QStringLiteral("\x1b"), 2, QStringLiteral("\x1b[31mred\\path\u2028\u202Eend"), 0});
    db.Execute(kInsert, {QStringLiteral("收"), 3, QStringLiteral("收款凭证 😀"), 0});
    // Every bidirectional mark: a mark, an embedding and an isolate reorder the line too.
    db.Execute(kInsert, {QStringLiteral("付"), 4, QStringLiteral("\u200E付\u200F款\u061C\u202Ax\u202C\u2066y\u2069"), 0});
}

} // namespace

void ListTest::initTestCase() { QVERIFY(m_dir.isValid()); }

// A ledger of the case's own, made by "vcatset init", then given its content: "editor",
// "escapes", or a populated demo ledger copied into a read-only file ("read-only file", in a
// folder that may be written or not). "-" names a ledger that does not exist.
QString ListTest::Ledger(const QString &engine, const QString &content)
{
    if (content == QLatin1String("-"))
        return QStringLiteral("/nonexistent/ledger.db");
    const bool readOnly = content.startsWith(QLatin1String("read-only file"));
    const QString url = HostRun::InitLedger(engine, QStringLiteral("list%1").arg(++m_ledgers),
                                            readOnly ? QStringLiteral("populated") : QString(), m_dir.path(),
                                            HostRun::Environment(m_dir.path()));
    if (url.isEmpty())
        return url;
    if (!readOnly) {
        auto db = vcat::data::SqlDatabase::Open(url);
        if (content == QLatin1String("editor"))
            FillAsTheEditorShowsThem(*db);
        else
            FillWithControlCharacters(*db);
        return url;
    }
    m_readOnlyFolders.push_back(std::make_unique<QTemporaryDir>());
    const QString folder = m_readOnlyFolders.back()->path();
    const QString file = QDir(folder).filePath(QStringLiteral("books.sqlite"));
    if (!QFile::copy(url.mid(QStringLiteral("sqlite:").size()), file))
        return {};
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const bool folderWritable = !content.endsWith(QLatin1String("read-only folder"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::ExeOther
                                      | (folderWritable ? QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther
                                                        : QFile::Permissions()));
    return file;
}

void ListTest::list_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("content");  // see Ledger(); empty: no ledger given
    QTest::addColumn<QStringList>("args"); // %l stands for the ledger
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out");  // every line printed; {"3 lines"}: only how many
    for (const char *engine : {"sqlite", "postgresql"}) {
        QTest::addRow("%s: categories as the editor shows them", engine)
            << QString::fromLatin1(engine) << "editor" << QStringList{"list", "--ledger", "%l"} << 0
            << QStringList{"'\tO'Brien 😀\t无限制\t", "收\t收款凭证\t借方必有\t1002,1001", "付\t\t无限制\t"};
        QTest::addRow("%s: control characters escaped, one line per category", engine)
            << QString::fromLatin1(engine) << "escapes" << QStringList{"list", "--ledger", "%l"} << 0
            << QStringList{QStringLiteral("记\ta\\tb\\nc\\rd\t无限制\t"),
                           QStringLiteral("\\x1b\t\\x1b[31mred\\\\path\\u2028\\u202eend\t无限制\t"),
                           QStringLiteral("收\t收款凭证 😀\t无限制\t"),
                           QStringLiteral("付\t\\u200e付\\u200f款\\u061c\\u202ax\\u202c\\u2066y\\u2069\t无限制\t")};
    }
    for (const char *content : {"read-only file in a folder that may be written", "read-only file in a read-only folder"})
        QTest::addRow("sqlite: %s, file untouched", content)
            << "sqlite" << content << QStringList{"list", "--ledger", "%l"} << 0 << QStringList{"3 lines"};
    QTest::newRow("refused: no ledger given") << "sqlite" << "" << QStringList{"list"} << 2 << QStringList{};
    QTest::newRow("refused: ledger without a value") << "sqlite" << "" << QStringList{"list", "--ledger"} << 2 << QStringList{};
    QTest::newRow("refused: unknown option")
        << "sqlite" << "" << QStringList{"list", "--ledger", "x.db", "--sorted", "yes"} << 2 << QStringList{};
    QTest::newRow("refused: ledger that does not exist")
        << "sqlite" << "-" << QStringList{"list", "--ledger", "%l"} << 1 << QStringList{};
}

void ListTest::list()
{
    QFETCH(QString, engine);
    QFETCH(QString, content);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    VCAT_REQUIRE_ENGINE(engine == QLatin1String("sqlite") ? vcat::data::Engine::Sqlite : vcat::data::Engine::Postgres);
    const QString ledger = content.isEmpty() ? QString() : Ledger(engine, content);
    QVERIFY(content.isEmpty() || !ledger.isEmpty());
    args.replaceInStrings(QStringLiteral("%l"), ledger);
    QByteArray before;
    QFile file(ledger);
    if (content.startsWith(QLatin1String("read-only file"))) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        before = file.readAll();
        file.close();
    }

    const HostRun run = content.startsWith(QLatin1String("read-only file"))
                            ? HostRun::StartAsAnotherAccount(args, HostRun::Environment(m_dir.path()))
                            : HostRun::Start(args, HostRun::Environment(m_dir.path()));

    QVERIFY2(run.exitCode == exitCode, run.errBytes.constData());
    if (exitCode != 0) {
        // One line on stderr, nothing on stdout.
        QCOMPARE(run.outBytes, QByteArray());
        QCOMPARE(run.errBytes.count('\n'), 1);
        QVERIFY2(run.errBytes.startsWith("vcatset: "), run.errBytes.constData());
        return;
    }
    if (out.size() == 1 && out.first().endsWith(QLatin1String(" lines"))) {
        // Another account may meet Qt's notices about its folders; vcatset itself says nothing.
        QCOMPARE(run.err, QStringList());
        QCOMPARE(run.outBytes.count('\n'), out.first().section(QLatin1Char(' '), 0, 0).toInt());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QFile::setPermissions(QFileInfo(ledger).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        QVERIFY2(run.errBytes.isEmpty(), run.errBytes.constData());
        QCOMPARE(QString::fromUtf8(run.outBytes), out.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
}

QTEST_GUILESS_MAIN(ListTest)
#include "tst_list.moc"
