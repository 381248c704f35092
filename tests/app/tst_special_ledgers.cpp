#include "FifoEnds.h"
#include "HostRun.h"
#include "SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>

using vcat::test::FifoEnds;
using vcat::test::HostRun;

// A FIFO, a device or a folder is no ledger file wherever its path comes from: given as the
// source of an import, or stored in a settings database as the address of its ledger (read by
// list and the editor). Each is refused with one line before anything reads it; a FIFO read
// would wait for a writer for ever.
class SpecialLedgersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void specialFileRefusedAsLedger_data();
    void specialFileRefusedAsLedger();

private:
    QTemporaryDir m_dir;
    QString m_template; // a populated ledger, copied for each case
    int m_cases = 0;
};

void SpecialLedgersTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString url = HostRun::InitLedger(QStringLiteral("sqlite"), QStringLiteral("template"), QStringLiteral("populated"),
                                            m_dir.path(), HostRun::Environment(m_dir.path()));
    QVERIFY(!url.isEmpty());
    m_template = url.mid(QStringLiteral("sqlite:").size());
}

void SpecialLedgersTest::specialFileRefusedAsLedger_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("lineStart");

    const QString badArgument = QStringLiteral("vcatset: 参数错误：");
    const QString failure = QStringLiteral("vcatset: 错误 3146：");
    for (const char *kind : {"fifo", "folder", "device"}) {
        QTest::addRow("import --from: a %s, refused as --ledger is", kind)
            << QStringLiteral("import") << QString::fromLatin1(kind) << 2 << badArgument;
        QTest::addRow("list: a %s stored as the ledger's address", kind)
            << QStringLiteral("list") << QString::fromLatin1(kind) << 1 << failure;
        QTest::addRow("editor: a %s stored as the ledger's address", kind)
            << QStringLiteral("editor") << QString::fromLatin1(kind) << 1 << failure;
    }
}

void SpecialLedgersTest::specialFileRefusedAsLedger()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, lineStart);

    const QDir work(m_dir.filePath(QString::number(++m_cases)));
    QVERIFY(work.mkpath(QStringLiteral(".")));
    const QString settings = work.filePath(QStringLiteral("settings.sqlite"));
    QVERIFY(QFile::copy(m_template, settings));
    QString node = QStringLiteral("/dev/null");
    if (kind == QLatin1String("fifo")) {
        node = work.filePath(QStringLiteral("ledger.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(node).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        node = work.filePath(QStringLiteral("ledger.d"));
        QVERIFY(work.mkpath(node));
    }
    QStringList args{QStringLiteral("--ledger"), settings};
    if (entry == QLatin1String("import"))
        args = QStringList{QStringLiteral("import"), QStringLiteral("--from"), node} + args;
    else
        vcat::data::SqlDatabase::Open(settings)->Execute(QStringLiteral("UPDATE sys_accountset SET cLedgerUrl = ?"), {node});
    if (entry == QLatin1String("list"))
        args.prepend(QStringLiteral("list"));

    HostRun run;
    {
        // A run that reads the FIFO gets an empty file instead of hanging the suite.
        std::optional<FifoEnds> ends;
        if (kind == QLatin1String("fifo"))
            ends.emplace(node);
        run = HostRun::Start(args, HostRun::Environment(work.path()));
    }

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out.filter(QStringLiteral("autoclose:")), QStringList{});
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.first().startsWith(lineStart), qPrintable(run.err.first()));
    QVERIFY2(run.err.first().contains(node) && run.err.first().contains(QStringLiteral("不是普通文件")),
             qPrintable(run.err.first()));
}

QTEST_GUILESS_MAIN(SpecialLedgersTest)
#include "tst_special_ledgers.moc"
