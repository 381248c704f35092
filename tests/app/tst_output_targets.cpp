/*
 * Checks where vcatset print, export and audit may write. The cases cover the ledger's own files
 * and report database under any name, special files written in place, the same mode and link
 * handling for every format, no temporary file left by a killed run, and no overlong cell silently
 * dropped. initTestCase creates one populated SQLite template and runs a print once so the
 * operator's report database exists. Cases that only read pass m_template; cases that may damage a
 * ledger take a fresh one from NewLedger. CommandNamed turns a row's command name into arguments,
 * the expected leading bytes and the exit code of a finished run. NewFolder gives each case its
 * own folder so that Entries can assert exactly what a run left behind.
 */
#include "FifoReader.h"
#include "FileFacts.h"
#include "HostRun.h"
#include "PdfRead.h"
#include "SqlDatabase.h"
#include "XlsxRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vcat::test;

namespace {

// PostgreSQL rows need the test server: without one they fail in CI and are skipped elsewhere.
bool ServerFor(const QString &engine)
{
    // No server is needed for SQLite, and a set VCAT_TEST_PG_URL satisfies PostgreSQL.
    if (engine != QLatin1String("postgresql") || !qEnvironmentVariableIsEmpty("VCAT_TEST_PG_URL"))
        return true;
    // qFail and qSkip only record the outcome and do not leave the calling test function. Callers
    // must therefore return as soon as this gives false.
    if (qEnvironmentVariableIsSet("CI"))
        QTest::qFail("VCAT_TEST_PG_URL is not set", __FILE__, __LINE__);
    else
        QTest::qSkip("VCAT_TEST_PG_URL is not set", __FILE__, __LINE__);
    return false;
}

// What each command writes and how its file starts.
struct Command {
    // The row's command name, as passed to CommandNamed.
    QString name;
    // The subcommand words, for example {"export"}.
    QStringList args; // before --ledger
    // The option that takes the target, such as --csv.
    QString option;
    // The bytes that any complete output of this command starts with.
    QByteArray magic;
    // The exit code of a run that wrote its whole output.
    int doneCode;
};

// Any unmatched name, "export-csv" included, falls through to the CSV export.
Command CommandNamed(const QString &name)
{
    if (name == QLatin1String("export-xlsx"))
        return {name, {QStringLiteral("export")}, QStringLiteral("--xlsx"), QByteArray("PK\x03\x04", 4), 0};
    if (name == QLatin1String("print-pdf"))
        return {name, {QStringLiteral("print")}, QStringLiteral("--pdf"), "%PDF-", 0};
    if (name == QLatin1String("audit-csv")) // the populated ledger holds breaking vouchers: 4
        return {name, {QStringLiteral("audit")}, QStringLiteral("--csv"), "\xEF\xBB\xBF会计期间", 4};
    return {name, {QStringLiteral("export")}, QStringLiteral("--csv"), "\xEF\xBB\xBF类别字", 0};
}

} // namespace

// Where vcatset print, export and audit may write: never the ledger's databases, special files
// directly, every format alike (mode, links, no temporary file left), and no cell dropped.
class TestOutputTargets : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_template; // a populated SQLite ledger made once by vcatset init
    // Numbers case folders and PostgreSQL ledger names alike, so neither ever repeats within a
    // run.
    int m_cases = 0;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = HostRun::Environment(m_dir.path());
        // ReportDatabase looks inside this folder, so every run's report database lands under
        // m_dir.
        env.insert(QStringLiteral("VCAT_REPORT_DIR"), m_dir.filePath(QStringLiteral("reports")));
        return env;
    }

    // An empty working directory leaves the choice to HostRun. The "-" cases pass a case folder so
    // a stray file named "-" would show up there.
    HostRun Run(const QStringList &args, const QString &workingDirectory = {})
    {
        return HostRun::Start(args, Environment(), workingDirectory);
    }

    // A folder of the case's own.
    QString NewFolder()
    {
        // For example, the third call gives "<m_dir>/case3". The result of mkpath is not checked.
        const QString folder = m_dir.filePath(QStringLiteral("case%1").arg(++m_cases));
        QDir().mkpath(folder);
        return folder;
    }

    // A ledger of the case's own: a case may break it.
    QString NewLedger(const QString &engine)
    {
        if (engine == QLatin1String("sqlite")) {
            // Each copy is named o.sqlite in its own folder, which the ". and .." form relies on
            // when it rebuilds the path.
            const QString path = NewFolder() + QStringLiteral("/o.sqlite");
            // Gives an empty string if the copy fails, and callers check for that with QVERIFY.
            return QFile::copy(m_template, path) ? path : QString();
        }
        // Each PostgreSQL case gets a newly initialised ledger named targets_N, drawn from the
        // same counter as the folders.
        return HostRun::InitLedger(engine, QStringLiteral("targets_%1").arg(++m_cases), QStringLiteral("populated"),
                                   m_dir.path(), Environment());
    }

    static QStringList Args(const Command &command, const QString &ledger, const QString &target)
    {
        // For example, print-pdf gives {"print", "--ledger", ledger, "--pdf", target}.
        return command.args + QStringList{QStringLiteral("--ledger"), ledger, command.option, target};
    }

    // The print in initTestCase must create this file, and the "report database" rows aim at it.
    QString ReportDatabase() const { return m_dir.filePath(QStringLiteral("reports/demo.db")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_template = m_dir.filePath(QStringLiteral("template.sqlite"));
        // The template is built once here. Later SQLite cases either copy it or read it without
        // changing it.
        const HostRun init = Run({QStringLiteral("init"), QStringLiteral("--ledger"), m_template,
                                  QStringLiteral("--demo"), QStringLiteral("populated")});
        QCOMPARE(init.exitCode, 0);
        // A print makes the operator's report database.
        const HostRun print = Run({QStringLiteral("print"), QStringLiteral("--ledger"), m_template, QStringLiteral("--pdf"),
                                   m_dir.filePath(QStringLiteral("first.pdf"))});
        QCOMPARE(print.exitCode, 0);
        // Without this file, the "report database" rows would have no existing target to protect.
        QVERIFY(QFile::exists(ReportDatabase()));
    }

    // The ledger, its side files and the other databases of the account set, by every name:
    // one line, exit 2, and nothing touched.
    void ledgerFilesAreNeverTargets_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("form");
        const auto row = [](const char *engine, const char *command, const char *form) {
            QTest::addRow("%s, %s: %s", engine, command, form) << QString::fromLatin1(engine)
                                                               << QString::fromLatin1(command) << QString::fromLatin1(form);
        };
        // The CSV export is tried against every form, and the other commands against a subset.
        for (const char *form : {"itself", "through . and ..", "symbolic link", "hard link elsewhere", "-wal", "-shm",
                                 "-journal", "ledger named by the settings", "report database"})
            row("sqlite", "export-csv", form);
        for (const char *form : {"itself", "symbolic link"})
            row("sqlite", "export-xlsx", form);
        for (const char *form : {"itself", "hard link elsewhere", "report database"})
            row("sqlite", "print-pdf", form);
        for (const char *form : {"itself", "-wal"})
            row("sqlite", "audit-csv", form);
        // A PostgreSQL ledger has no local file, so the report database is the only local target
        // left to try.
        for (const char *command : {"export-xlsx", "print-pdf", "audit-csv"})
            row("postgresql", command, "report database");
    }

    void ledgerFilesAreNeverTargets()
    {
        QFETCH(QString, engine);
        QFETCH(QString, command);
        QFETCH(QString, form);
        if (!ServerFor(engine))
            return;
        const Command what = CommandNamed(command);
        // A fresh ledger, because a wrongly accepted target could overwrite it.
        const QString ledger = NewLedger(engine);
        QVERIFY(!ledger.isEmpty());
        // What --ledger names and what the output option names differ only in the "ledger named by
        // the settings" form.
        QString named = ledger; // what --ledger says
        // Stays the report database for the "report database" form and for every PostgreSQL row.
        QString target = ReportDatabase();
        std::shared_ptr<vcat::data::SqlDatabase> holder; // keeps the -wal and -shm files there
        if (engine == QLatin1String("sqlite")) {
            holder = vcat::data::SqlDatabase::Open(ledger);
            // Three categories in the populated demo, matching the three lines the list at the end
            // must print.
            QCOMPARE(holder->QueryValue(QStringLiteral("select count(*) from dsign")).toInt(), 3);
            // The "-wal" and "-shm" forms need both side files to exist while the run is refused.
            QVERIFY(QFile::exists(ledger + QStringLiteral("-wal")) && QFile::exists(ledger + QStringLiteral("-shm")));
            const QString folder = QFileInfo(ledger).absolutePath();
            const QString elsewhere = NewFolder();
            if (form == QLatin1String("itself")) {
                target = ledger;
            } else if (form == QLatin1String("through . and ..")) {
                // sub is created on disk so that "sub/.." in the path resolves.
                QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
                // For example "<folder>/./sub/../o.sqlite", which names the ledger itself under a
                // different spelling.
                target = folder + QStringLiteral("/./sub/../o.sqlite");
            } else if (form == QLatin1String("symbolic link")) {
                target = elsewhere + QStringLiteral("/listing");
                QVERIFY(QFile::link(ledger, target));
            } else if (form == QLatin1String("hard link elsewhere")) {
                target = elsewhere + QStringLiteral("/listing");
                // A second name for the same file in another folder: its path shares nothing with
                // the ledger's.
                QCOMPARE(::link(QFile::encodeName(ledger).constData(), QFile::encodeName(target).constData()), 0);
            } else if (form.startsWith(QLatin1Char('-'))) {
                // For example "-wal" gives "<folder>/o.sqlite-wal".
                target = ledger + form;
            } else if (form == QLatin1String("ledger named by the settings")) {
                // The settings database names the ledger that holds the categories.
                named = elsewhere + QStringLiteral("/settings.sqlite");
                QVERIFY(QFile::copy(m_template, named));
                vcat::data::SqlDatabase::Open(named)->Execute(QStringLiteral("UPDATE sys_accountset SET cLedgerUrl = ?"),
                                                              {ledger});
                target = ledger;
            }
        }
        // Snapshots are taken before the run so that every later byte comparison proves the
        // refused run wrote nothing.
        const QByteArray ledgerBefore = engine == QLatin1String("sqlite") ? Bytes(ledger) : QByteArray();
        const QByteArray walBefore = engine == QLatin1String("sqlite") ? Bytes(ledger + QStringLiteral("-wal")) : QByteArray();
        const bool targetExisted = QFileInfo::exists(target);
        const QByteArray targetBefore = Bytes(target);

        const HostRun run = Run(Args(what, named, target));
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.size(), 1);
        // The single line must be an argument error that names the ledger database.
        QVERIFY2(run.err.first().startsWith(QStringLiteral("vcatset: 参数错误：")) && run.err.first().contains(QStringLiteral("账套数据库")),
                 qPrintable(run.err.first()));
        QVERIFY(run.out.isEmpty());
        // A refused run neither creates nor removes the target.
        QCOMPARE(QFileInfo::exists(target), targetExisted);
        if (!form.endsWith(QLatin1String("-shm"))) // shared memory the holder's reads may touch
            QCOMPARE(Bytes(target), targetBefore);
        if (engine == QLatin1String("sqlite")) {
            QCOMPARE(Bytes(ledger), ledgerBefore);
            // Refused before the ledger was opened: its log as it was. A run that opened it
            // may have let SQLite remove the empty log on closing.
            if (named == ledger && form != QLatin1String("report database"))
                QCOMPARE(Bytes(ledger + QStringLiteral("-wal")), walBefore);
        }
        // The holder's connection is closed before list runs, so the check sees the ledger on its
        // own.
        holder.reset();
        const HostRun list = Run({QStringLiteral("list"), QStringLiteral("--ledger"), named});
        QCOMPARE(list.exitCode, 0);
        // The three categories are still readable, so the refused run left the ledger usable.
        QCOMPARE(list.out.size(), 3);
    }

    // A character device and a FIFO are written, never replaced; "-" and /dev/stdout are the
    // program's standard output.
    void specialFilesAreWrittenDirectly_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        for (const char *command : {"export-csv", "export-xlsx", "print-pdf", "audit-csv"}) {
            for (const char *kind : {"character device", "FIFO with a reader", "FIFO without a reader", "-", "/dev/stdout"})
                QTest::addRow("%s: %s", command, kind) << QString::fromLatin1(command) << QString::fromLatin1(kind);
        }
    }

    void specialFilesAreWrittenDirectly()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        const Command what = CommandNamed(command);
        const QString folder = NewFolder();
        if (kind == QLatin1String("-") || kind == QLatin1String("/dev/stdout")) {
            // The run happens in the case's folder, so a file named "-" created by mistake would
            // appear there.
            const HostRun run = Run(Args(what, m_template, kind), folder);
            QCOMPARE(run.exitCode, what.doneCode);
            // A failure prints the first 40 bytes of stdout.
            QVERIFY2(run.outBytes.startsWith(what.magic), run.outBytes.left(40).constData());
            // No confirmation line may be mixed into data written to stdout.
            QVERIFY(!run.outBytes.contains("已写入"));
            if (command == QLatin1String("audit-csv"))
                QVERIFY(!run.outBytes.contains('\t')); // the audit's lines give way to the CSV
            QVERIFY(run.err.isEmpty());
            QCOMPARE(Entries(folder), QStringList()); // no file called "-"
            return;
        }
        const QString node = folder + QStringLiteral("/node");
        if (kind == QLatin1String("character device")) {
            // The null device's numbers under a name of the case's own: the real one is shared.
            if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
            // The same inode and the same file type after the run show the node was written in
            // place rather than replaced.
            const ino_t inode = StatOf(node).st_ino;
            const HostRun run = Run(Args(what, m_template, node));
            QCOMPARE(run.exitCode, what.doneCode);
            QVERIFY(S_ISCHR(StatOf(node).st_mode));
            QCOMPARE(StatOf(node).st_ino, inode);
            QCOMPARE(Entries(folder), QStringList{QStringLiteral("node")});
            return;
        }
        // A fresh FIFO with mode 0600 under the case's own name.
        QCOMPARE(::mkfifo(QFile::encodeName(node).constData(), 0600), 0);
        if (kind == QLatin1String("FIFO without a reader")) {
            const HostRun run = Run(Args(what, m_template, node));
            // With no reader on the FIFO, the command must fail with exit 1 and a single line.
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.err.size(), 1);
            QVERIFY2(run.err.first().contains(QStringLiteral("没有程序在读")), qPrintable(run.err.first()));
        } else {
            // The reader exists before Run starts, and Take returns the bytes it received through
            // the FIFO.
            FifoReader reader(node);
            const HostRun run = Run(Args(what, m_template, node));
            const QByteArray got = reader.Take();
            QCOMPARE(run.exitCode, what.doneCode);
            QVERIFY2(got.startsWith(what.magic), got.left(40).constData());
        }
        // Still a FIFO after the run: no regular file was put in its place.
        QVERIFY(S_ISFIFO(StatOf(node).st_mode));
        QCOMPARE(Entries(folder), QStringList{QStringLiteral("node")});
    }

    // Names without an extension: every format takes them (an extension must be the format's).
    // Every format gets the same mode (0666 less the umask) and the same link rule (the link
    // stays, the file it names gets the output).
    void everyFormatIsWrittenAlike_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"export-csv", "export-xlsx", "print-pdf", "audit-csv"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }

    void everyFormatIsWrittenAlike()
    {
        QFETCH(QString, command);
        const Command what = CommandNamed(command);
        const QString folder = NewFolder();
        const QString file = folder + QStringLiteral("/new");
        // The child inherits this umask, so a new file gets 0666 & ~027 = 0640. The old mask is
        // restored straight after the run so later cases are unaffected.
        const mode_t old = ::umask(027);
        const HostRun fresh = Run(Args(what, m_template, file));
        ::umask(old);
        QCOMPARE(fresh.exitCode, what.doneCode);
        // Masking with 07777 keeps only the permission and special bits, without the file type.
        QCOMPARE(int(StatOf(file).st_mode & 07777), 0640);
        QVERIFY(Bytes(file).startsWith(what.magic));

        const QString linked = folder + QStringLiteral("/linked");
        const QString link = folder + QStringLiteral("/link");
        Put(linked, "older contents");
        // The link holds the relative name "linked", which resolves inside the same folder.
        QVERIFY(QFile::link(QStringLiteral("linked"), link));
        const HostRun through = Run(Args(what, m_template, link));
        QCOMPARE(through.exitCode, what.doneCode);
        // Passing false stats the link itself, which must still be a symbolic link rather than a
        // file put in its place.
        QVERIFY(S_ISLNK(StatOf(link, false).st_mode));
        QVERIFY(Bytes(linked).startsWith(what.magic));
        // Exactly these three names remain: no spare or temporary file beside them.
        QCOMPARE(Entries(folder), (QStringList{QStringLiteral("link"), QStringLiteral("linked"),
                                              QStringLiteral("new")}));
    }

    // Killed as soon as any name appears in the target's folder: the target then holds the
    // whole file or what it held before, nothing but a hidden spare of the writer beside it,
    // and after the next run nothing but the target.
    void killedWhileWritingLeavesNoTemporaryFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("replacing");
        for (const char *command : {"export-csv", "export-xlsx", "print-pdf", "audit-csv"}) {
            QTest::addRow("%s: new file", command) << QString::fromLatin1(command) << false;
            QTest::addRow("%s: replacing a file", command) << QString::fromLatin1(command) << true;
        }
    }

    void killedWhileWritingLeavesNoTemporaryFile()
    {
        QFETCH(QString, command);
        QFETCH(bool, replacing);
        const Command what = CommandNamed(command);
        const QString folder = NewFolder();
        const QString target = folder + QStringLiteral("/outfile");
        // The old target is put in place before the watch starts, so its creation does not count
        // as an event.
        if (replacing)
            Put(target, "older contents");
        // A non-blocking inotify watch on the folder reports both newly created names and names
        // moved in.
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO) >= 0);
        QProcess process;
        // Launch only starts the process, unlike Run, so the loop below can kill it in the middle
        // of writing.
        HostRun::Launch(process, Args(what, m_template, target), Environment());
        QVERIFY(process.waitForStarted());
        bool killed = false;
        while (process.state() != QProcess::NotRunning) {
            pollfd event{watch, POLLIN, 0};
            // Waits at most 20 ms for an event. The first name to appear triggers SIGKILL.
            if (::poll(&event, 1, 20) > 0) {
                ::kill(pid_t(process.processId()), SIGKILL);
                killed = true;
                break;
            }
            // A zero timeout lets QProcess update its state, so the loop ends if the run finishes
            // before any name appears.
            process.waitForFinished(0);
        }
        // Waits for the killed process to be reaped before the folder is inspected.
        process.waitForFinished(-1);
        ::close(watch);
        // If killed is still false, the run ended without any name appearing, and the case proves
        // nothing.
        QVERIFY2(killed, "no name appeared in the folder");

        for (const QString &left : Entries(folder)) {
            // Only the target itself or a hidden ".outfile.<something>.part" spare may remain.
            QVERIFY2(left == QLatin1String("outfile")
                         || (left.startsWith(QLatin1String(".outfile.")) && left.endsWith(QLatin1String(".part"))),
                     qPrintable(left));
        }
        const QByteArray kept = Bytes(target);
        // The target is accepted in three states: absent, still the old contents, or starting with
        // the complete output's bytes.
        QVERIFY2(kept == "<missing>" || kept == "older contents" || kept.startsWith(what.magic), kept.left(40).constData());

        // The next run must succeed and leave only the target, with any spare from the killed run
        // gone.
        const HostRun again = Run(Args(what, m_template, target));
        QCOMPARE(again.exitCode, what.doneCode);
        QCOMPARE(Entries(folder), QStringList{QStringLiteral("outfile")});
        QVERIFY(Bytes(target).startsWith(what.magic));
    }

    // Excel cells hold at most 32,767 characters: an export that would leave a longer name or
    // account list out is refused (exit 1, one line naming the category and the limit, no
    // file); CSV keeps the whole text.
    void overlongCellsAreNeverDropped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("what");
        // A name that long is only storable where the column's length is not enforced.
        QTest::newRow("sqlite: name of 40000 characters") << "sqlite" << "name";
        // 3000 accounts on one category make the joined list longer than one Excel cell can hold.
        QTest::newRow("sqlite: 3000 restricted accounts") << "sqlite" << "codes";
        QTest::newRow("postgresql: 3000 restricted accounts") << "postgresql" << "codes";
    }

    void overlongCellsAreNeverDropped()
    {
        QFETCH(QString, engine);
        QFETCH(QString, what);
        if (!ServerFor(engine))
            return;
        const QString ledger = NewLedger(engine);
        QVERIFY(!ledger.isEmpty());
        QString longText;
        {
            auto db = vcat::data::SqlDatabase::Open(ledger);
            if (what == QLatin1String("name")) {
                // A name of 40000 characters, already past the 32767 limit on its own.
                longText = QString(40000, QChar(0x540D));
                db->Execute(QStringLiteral("insert into dsign (cSign, isignseq, ctext, itype) values ('长', 9, ?, 0)"), {longText});
            } else {
                db->Execute(QStringLiteral("insert into dsign (cSign, isignseq, ctext, itype) values ('多', 9, '多科目', 1)"));
                QStringList codes;
                // One transaction around the 6000 inserts.
                db->BeginTrans();
                for (int i = 0; i < 3000; ++i) {
                    // For example, i = 5 gives "1001" + "0000005" = "10010000005", 11 characters.
                    // 3000 such codes with 2999 commas make 35999 characters.
                    codes << QStringLiteral("1001%1").arg(i, 7, 10, QLatin1Char('0'));
                    // Each code is added as an account in GL_chart as well as a restriction in
                    // dsigns.
                    db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values (?, 'x', 2, 1)"),
                                {codes.last()});
                    db->Execute(QStringLiteral("insert into dsigns (cSign, cCode) values ('多', ?)"), {codes.last()});
                }
                db->CommitTrans();
                longText = codes.join(QLatin1Char(','));
                QVERIFY(longText.size() > 32767);
            }
        }
        const QString folder = NewFolder();
        const QString xlsx = folder + QStringLiteral("/out.xlsx");
        const HostRun refused = Run({QStringLiteral("export"), QStringLiteral("--ledger"), ledger, QStringLiteral("--xlsx"), xlsx});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.size(), 1);
        // The refusal must name the category whose cell is too long, in these brackets.
        const QString sign = what == QLatin1String("name") ? QStringLiteral("「长」") : QStringLiteral("「多」");
        QVERIFY2(refused.err.first().contains(sign) && refused.err.first().contains(QStringLiteral("32767")),
                 qPrintable(refused.err.first()));
        QVERIFY(refused.out.isEmpty());
        // A refused export leaves nothing in the folder, not even a spare file.
        QCOMPARE(Entries(folder), QStringList());

        const QString csv = folder + QStringLiteral("/out.csv");
        const HostRun kept = Run({QStringLiteral("export"), QStringLiteral("--ledger"), ledger, QStringLiteral("--csv"), csv});
        QCOMPARE(kept.exitCode, 0);
        // The CSV export must contain the whole text, not a truncated version.
        QVERIFY(QString::fromUtf8(Bytes(csv)).contains(longText));
    }
};

QTEST_GUILESS_MAIN(TestOutputTargets)
#include "tst_output_targets.moc"
