#include "CategoryTables.h"

#include "SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using vcat::data::SqlDatabase;

namespace {

// The account the probe runs as: a root test run drops to "nobody", for whom the permission
// bits count.
constexpr uid_t kNobody = 65534;

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A ledger that the operator may read but not write can still be opened and listed, and
// opening it changes nothing.
class tst_ReadOnly : public QObject {
    Q_OBJECT

private slots:
    void readOnlyLedgerCanBeListed_data();
    void readOnlyLedgerCanBeListed();
    void ownerWritesWhileAnotherAccountReads_data();
    void ownerWritesWhileAnotherAccountReads();
};

void tst_ReadOnly::readOnlyLedgerCanBeListed_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("writeAhead");
    QTest::newRow("0444 file in a read-only folder, write-ahead log") << false << true;
    QTest::newRow("0444 file in the reader's own folder, write-ahead log") << true << true;
    QTest::newRow("0444 file in a read-only folder, rollback journal") << false << false;
}

void tst_ReadOnly::readOnlyLedgerCanBeListed()
{
    QFETCH(bool, folderWritable);
    QFETCH(bool, writeAhead);
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("ledger"));
    const QString path = folder + QStringLiteral("/ro.sqlite");
    QVERIFY(QDir().mkdir(folder));
    {
        vcat::test::CategoryTables t(SqlDatabase::OpenOrCreate(path));
        t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
        t.Add(QStringLiteral("收"), 2, QStringLiteral("收款凭证"));
        if (!writeAhead)
            t.db->Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    QCOMPARE(Bytes(path).mid(18, 2), writeAhead ? QByteArray("\x02\x02") : QByteArray("\x01\x01"));
    const bool root = ::geteuid() == 0;
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    if (folderWritable && root)
        QVERIFY(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), folderWritable ? 0755 : 0555) == 0);
    const QByteArray before = Bytes(path);

    QProcess probe;
    if (root) {
        probe.setChildProcessModifier([] {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(99);
        });
    }
    probe.start(QStringLiteral(READPROBE_PATH), {path});
    QVERIFY(probe.waitForFinished(60000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(probe.exitCode() == 0, qPrintable(out + QString::fromUtf8(probe.readAllStandardError())));
    QVERIFY2(out.contains(QStringLiteral("rows 2")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("write refused 3027")), qPrintable(out));
    QVERIFY(Bytes(path) == before);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0); // so the folder can go
}

void tst_ReadOnly::ownerWritesWhileAnotherAccountReads_data()
{
    QTest::addColumn<bool>("writeAhead");
    QTest::addColumn<bool>("ownerConnected"); // its log and shared memory lie beside the file
    QTest::addColumn<QString>("expected");    // the reader's second line, or its refusal
    QTest::newRow("write-ahead log, the owner connected: the reader sees the owner's rows")
        << true << true << QStringLiteral("rows 502");
    QTest::newRow("write-ahead log, nobody connected: refused in plain words, never damaged")
        << true << false << QStringLiteral("error 3146 3146 无法安全读取");
    QTest::newRow("rollback journal: the reader sees the owner's rows") << false << false << QStringLiteral("rows 502");
}

// A ledger (0644) in its owner's folder (0755), read by an account that may write neither,
// while the owner writes and merges its log: the reader reads what was committed, or is told
// plainly that it cannot read safely; a healthy ledger is never reported damaged.
void tst_ReadOnly::ownerWritesWhileAnotherAccountReads()
{
    QFETCH(bool, writeAhead);
    QFETCH(bool, ownerConnected);
    QFETCH(QString, expected);
    if (::geteuid() != 0)
        QSKIP("needs root: the owner and a reader of another account");
    QTemporaryDir base;
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    const QString path = base.filePath(QStringLiteral("books.sqlite"));
    {
        vcat::test::CategoryTables t(SqlDatabase::OpenOrCreate(path));
        t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
        t.Add(QStringLiteral("收"), 2, QStringLiteral("收款凭证"));
        if (!writeAhead)
            t.db->Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    std::shared_ptr<SqlDatabase> owner;
    if (ownerConnected) {
        owner = SqlDatabase::Open(path);
        owner->Execute(QStringLiteral("UPDATE dsign SET ctext = ctext"));
        QVERIFY(QFile::exists(path + QStringLiteral("-wal")) && QFile::exists(path + QStringLiteral("-shm")));
    }

    QProcess reader;
    reader.setChildProcessModifier([] {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(99);
    });
    reader.start(QStringLiteral(READPROBE_PATH), {path, QStringLiteral("again")});
    QVERIFY(reader.waitForReadyRead(60000));
    const QString first = QString::fromUtf8(reader.readLine()).trimmed();
    if (first.startsWith(QLatin1String("error"))) {
        QVERIFY2(first.startsWith(expected), qPrintable(first));
        QVERIFY(reader.waitForFinished(60000));
        return;
    }
    QCOMPARE(first, QStringLiteral("rows 2"));

    // The owner rewrites most pages of the table and merges its log into the file.
    if (!owner)
        owner = SqlDatabase::Open(path);
    for (int i = 0; i < 500; ++i)
        owner->Execute(QStringLiteral("INSERT INTO dsign (csign, isignseq, ctext) VALUES (?, ?, ?)"),
                       {QStringLiteral("s%1").arg(i), i + 3, QString(200, QLatin1Char('x'))});
    if (writeAhead)
        owner->QueryValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    reader.write("go\n");
    QVERIFY(reader.waitForFinished(60000));
    const QString second = QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
    QVERIFY2(second == expected, qPrintable(second + QString::fromUtf8(reader.readAllStandardError())));
}

QTEST_GUILESS_MAIN(tst_ReadOnly)
#include "tst_readonly.moc"
