/*
 * Runs the vcatset print and export commands end to end as child processes and checks their exit
 * codes, their stdout and stderr lines, and the files they write or refuse to write. Ledger builds
 * each demo ledger through "vcatset init" and caches its URL in m_ledgers, so each engine and kind
 * pair is initialised at most once per run. Run starts every command with Environment, which
 * points reports into m_dir and removes the display variables. EngineRows adds one data row per
 * engine. REQUIRE_SERVER_FOR then fails or skips the PostgreSQL rows when no test server is
 * configured.
 */
#include "HostRun.h"
#include "PdfRead.h"
#include "PrintSettingsStore.h"
#include "SqlDatabase.h"
#include "XlsxRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using vcat::test::HostRun;

using vcat::test::PdfPageSize;
using vcat::test::PdfText;

// PostgreSQL rows need the test server: without one they fail in CI and are skipped elsewhere.
#define REQUIRE_SERVER_FOR(engine)                                                               \
    do {                                                                                         \
        if ((engine) == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("VCAT_TEST_PG_URL")) { \
            if (qEnvironmentVariableIsSet("CI"))                                                 \
                QFAIL("VCAT_TEST_PG_URL is not set");                                            \
            QSKIP("VCAT_TEST_PG_URL is not set");                                                \
        }                                                                                        \
    } while (false)

// vcatset print and vcatset export end to end: the files, the lines, the exit codes.
class TestOutputHost : public QObject {
    Q_OBJECT

private:
    // Holds the ledgers, the shared reports folder and every output file of the run, and is
    // removed with the test object.
    QTemporaryDir m_dir;
    // Ledger URLs keyed "engine/kind". A failed init leaves an empty URL cached, so later cases
    // see the same failure without running init again.
    QMap<QString, QString> m_ledgers;

    // A demo ledger of the kind on the engine, made once per run through "vcatset init".
    QString Ledger(const QString &engine, const QString &kind)
    {
        // For example "sqlite/populated" or "postgresql/empty".
        const QString key = engine + QLatin1Char('/') + kind;
        // Only the first request for a pair runs init. The kind serves both as the ledger's name
        // and as the demo content it is filled with.
        if (!m_ledgers.contains(key))
            m_ledgers.insert(key, HostRun::InitLedger(engine, kind, kind, m_dir.path(), Environment()));
        return m_ledgers.value(key);
    }

    // Every command in this test goes through the same environment, so all runs share one reports
    // folder.
    HostRun Run(const QStringList &args) { return HostRun::Start(args, Environment()); }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = HostRun::Environment(m_dir.path());
        // printWritesThePdf later lists the *.db files in this folder, so every report database of
        // the run lands here.
        env.insert(QStringLiteral("VCAT_REPORT_DIR"), m_dir.filePath(QStringLiteral("reports")));
        // No display at all: the commands must not need one.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // Adds one row per engine, named "engine: name", with the engine as the first column. The
    // optional callback appends the remaining values, which must follow the order of the addColumn
    // calls in the calling _data function.
    static void EngineRows(const char *name, const std::function<void(QTestData &)> &row = {})
    {
        for (const char *engine : {"sqlite", "postgresql"}) {
            QTestData &data = QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine);
            if (row)
                row(data);
        }
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void printWritesThePdf_data()
    {
        QTest::addColumn<QString>("engine");
        EngineRows("populated ledger, landscape saved");
    }

    void printWritesThePdf()
    {
        QFETCH(QString, engine);
        // This check comes before Ledger, so a PostgreSQL row without a server never tries to run
        // init.
        REQUIRE_SERVER_FOR(engine);
        const QString url = Ledger(engine, QStringLiteral("populated"));
        QVERIFY(!url.isEmpty());
        {
            // The inner block closes this connection before vcatset runs against the same ledger.
            auto db = vcat::data::SqlDatabase::Open(url);
            // Saves print settings for the operator "demo" and the report "GLVcat". The PDF checks
            // below expect that operator's name in the text and the page size these settings give.
            vcat::ledger::PrintSettingsStore::Save(*db, QStringLiteral("demo"), QStringLiteral("GLVcat"),
                                                   {QStringLiteral("9"), QStringLiteral("True")});
        }
        const QString pdf = m_dir.filePath(engine + QStringLiteral("-listing.pdf"));
        const HostRun run = Run({QStringLiteral("print"), QStringLiteral("--ledger"), url, QStringLiteral("--pdf"), pdf});
        QCOMPARE(run.exitCode, 0);
        // Stdout must be exactly one line, the confirmation followed by the PDF's path, with
        // nothing else printed.
        QCOMPARE(run.out, QStringList{QStringLiteral("已写入 ") + pdf});
        const QString text = PdfText(pdf);
        // Each expected part must appear in the extracted text. A failure prints the missing part
        // and then the whole text.
        for (const QString &part : {QStringLiteral("凭证类别"), QStringLiteral("单位：示例单位"), QStringLiteral("制表：demo"),
                                    QStringLiteral("收款凭证"), QStringLiteral("付款凭证"), QStringLiteral("转账凭证"),
                                    QStringLiteral("借方必有"), QStringLiteral("1001,1002"), QStringLiteral("限制科目")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in\n") + text));
        QCOMPARE(PdfPageSize(pdf), QStringLiteral("842 x 595 pts (A4)")); // A4 landscape, as saved
        // The head table is gone with the job.
        const auto reports = QDir(m_dir.filePath(QStringLiteral("reports"))).entryList({QStringLiteral("*.db")});
        // Exactly one report database is expected in the shared reports folder after the print.
        QCOMPARE(reports.size(), 1);
        auto report = vcat::data::SqlDatabase::Open(m_dir.filePath(QStringLiteral("reports/")) + reports.first());
        // The report database must hold no table whose name starts with VCAT; SQLite's LIKE
        // ignores ASCII case, so any case of that prefix would count.
        QVERIFY(report->QueryValue(QStringLiteral("select count(*) from sqlite_master where name like 'VCAT%'")).toInt() == 0);
    }

    void exportWritesTheFile_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("option");
        // EngineRows supplies the engine column first, so each lambda appends only the option.
        EngineRows("csv", [](QTestData &r) { r << QStringLiteral("--csv"); });
        EngineRows("excel", [](QTestData &r) { r << QStringLiteral("--xlsx"); });
    }

    void exportWritesTheFile()
    {
        QFETCH(QString, engine);
        QFETCH(QString, option);
        REQUIRE_SERVER_FOR(engine);
        const QString url = Ledger(engine, QStringLiteral("populated"));
        QVERIFY(!url.isEmpty());
        // The option decides the kind of a file whose name has no extension.
        const QString file = m_dir.filePath(engine + option);
        const HostRun run = Run({QStringLiteral("export"), QStringLiteral("--ledger"), url, option, file});
        QCOMPARE(run.exitCode, 0);
        const QStringList listing{"收款凭证", "付款凭证", "转账凭证", "借方必有", "1001,1002"};
        if (option == QLatin1String("--csv")) {
            QFile csv(file);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QByteArray bytes = csv.readAll();
            // The file must begin with exactly these bytes: the leading bytes and then the header
            // row, ending in CRLF.
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF类别字,类别名称,限制类型,限制科目\r\n"));
            for (const QString &cell : listing)
                QVERIFY2(QString::fromUtf8(bytes).contains(cell), qPrintable(cell));
        } else {
            // Workbook cells are looked up among the shared strings, not at fixed cell positions.
            const QStringList strings = vcat::test::SharedStrings(file);
            for (const QString &cell : listing)
                QVERIFY2(strings.contains(cell), qPrintable(cell));
        }
    }

    void emptyTableIsOneLine_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        // Each row carries only the command and the option. The output path is built in the test
        // from the option.
        EngineRows("print", [](QTestData &r) {
            r << QStringList{"print", "--pdf"} << QStringLiteral("vcatset: 没有可打印的内容！");
        });
        EngineRows("export", [](QTestData &r) {
            r << QStringList{"export", "--csv"} << QStringLiteral("vcatset: 没有可输出的内容！");
        });
    }

    void emptyTableIsOneLine()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        REQUIRE_SERVER_FOR(engine);
        // The "empty" kind gives a ledger with nothing to list, so both commands must stop before
        // writing anything.
        const QString url = Ledger(engine, QStringLiteral("empty"));
        QVERIFY(!url.isEmpty());
        // The extension comes from the option: "--pdf" becomes "pdf", giving "empty.pdf", and
        // "--csv" gives "empty.csv".
        const QString file = m_dir.filePath(QStringLiteral("empty.") + args.at(1).mid(2));
        const HostRun run = Run({args.at(0), QStringLiteral("--ledger"), url, args.at(1), file});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringList{line});
        QVERIFY(run.out.isEmpty());
        // A refused run must not leave even an empty file behind.
        QVERIFY(!QFile::exists(file));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        // "x.db" never exists. Because every row expects exit 2 rather than the 1 a missing ledger
        // gives, the arguments must be rejected before any ledger is opened.
        QTest::newRow("print without a file") << QStringList{"print", "--ledger", "x.db"};
        QTest::newRow("print to excel") << QStringList{"print", "--ledger", "x.db", "--xlsx", "a"};
        QTest::newRow("export to two files") << QStringList{"export", "--ledger", "x.db", "--xlsx", "a", "--csv", "b"};
        QTest::newRow("export without a ledger") << QStringList{"export", "--csv", "a"};
        QTest::newRow("option without its value") << QStringList{"export", "--ledger", "x.db", "--csv"};
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        const HostRun run = Run(args);
        // Exit 2 is kept for argument errors, and the single stderr line must begin with the
        // argument-error prefix.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.size(), 1);
        QVERIFY2(run.err.first().startsWith(QStringLiteral("vcatset: 参数错误：")), qPrintable(run.err.first()));
    }

    void extensionMatchesTheKind_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("wanted"); // the extension the line asks for; empty: written
        QTest::newRow("extension: .xls for a workbook of today's Excel")
            << "export" << "--xlsx" << "out.xls" << ".xlsx";
        QTest::newRow("extension: .csv for a workbook") << "export" << "--xlsx" << "out.csv" << ".xlsx";
        QTest::newRow("extension: .xlsx for CSV text") << "export" << "--csv" << "out.xlsx" << ".csv";
        QTest::newRow("extension: .txt for a PDF") << "print" << "--pdf" << "listing.txt" << ".pdf";
        // Per this row, the extension check ignores letter case.
        QTest::newRow("extension: in capitals, the workbook's own") << "export" << "--xlsx" << "OUT.XLSX" << "";
        QTest::newRow("extension: the CSV's own") << "export" << "--csv" << "out.csv" << "";
        QTest::newRow("extension: the PDF's own") << "print" << "--pdf" << "listing.pdf" << "";
    }

    // A name that says one kind of file while the option writes another is a slip of the user:
    // one line names the extension the option writes, and nothing is written.
    void extensionMatchesTheKind()
    {
        QFETCH(QString, command);
        QFETCH(QString, option);
        QFETCH(QString, name);
        QFETCH(QString, wanted);
        // Every row shares the cached populated SQLite ledger, because these runs only read it.
        const QString url = Ledger(QStringLiteral("sqlite"), QStringLiteral("populated"));
        QVERIFY(!url.isEmpty());
        // A folder of the case's own, so "nothing written" can be checked as an empty folder.
        QTemporaryDir out;
        const QString file = out.filePath(name);

        const HostRun run = Run({command, QStringLiteral("--ledger"), url, option, file});

        // An empty "wanted" means the name fits the option, so the file must be written and
        // confirmed on stdout.
        if (wanted.isEmpty()) {
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, QStringList{QStringLiteral("已写入 ") + file});
            QVERIFY(QFileInfo(file).size() > 0);
            return;
        }
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.size(), 1);
        const QString line = run.err.first();
        // The refusal must name the option, the extension that option writes and the name the user
        // gave.
        QVERIFY2(line.startsWith(QStringLiteral("vcatset: 参数错误：")) && line.contains(option)
                     && line.contains(wanted) && line.contains(name),
                 qPrintable(line));
        QVERIFY(run.out.isEmpty());
        QVERIFY(QDir(out.path()).isEmpty());
    }

    void missingLedgerIsOneLine()
    {
        // The PDF path lies inside m_dir, so its absence after the run shows the failed print left
        // no file.
        const QString pdf = m_dir.filePath(QStringLiteral("none.pdf"));
        const HostRun run = Run({QStringLiteral("print"), QStringLiteral("--ledger"),
                                 m_dir.filePath(QStringLiteral("no-such.db")), QStringLiteral("--pdf"), pdf});
        // A missing ledger gives exit 1, while bad arguments give 2.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.size(), 1);
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestOutputHost)
#include "tst_output_host.moc"
