#include "Commands.h"

#include "CategoryStore.h"
#include "DataError.h"
#include "LedgerSession.h"
#include "basVcat.h"

#include <QDate>
#include <QTextStream>

#include <cstdio>

namespace vcat::app {
namespace {

const char kUsage[] = "usage: vcatset list --ledger URL [--operator NAME]";

// Exit codes.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

void Line(const QString &text) { std::fprintf(stderr, "vcatset: %s\n", text.toUtf8().constData()); }

// The recordsets hold the ledger's connection: give them up before the session goes.
struct EditorStateRelease {
    ~EditorStateRelease() { basVcat::ReleaseEditorState(); }
};

} // namespace

int RunList(const QStringList &args)
{
    QString url;
    QString operatorName = QStringLiteral("demo");
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            Line(QString::fromLatin1(kUsage));
            return kBadArguments;
        }
        if (args.at(i) == QLatin1String("--ledger")) {
            url = args.at(i + 1);
        } else if (args.at(i) == QLatin1String("--operator")) {
            operatorName = args.at(i + 1);
        } else {
            Line(QString::fromLatin1(kUsage));
            return kBadArguments;
        }
    }
    if (url.isEmpty()) {
        Line(QString::fromLatin1(kUsage));
        return kBadArguments;
    }

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    try {
        const ledger::LedgerSession session = ledger::OpenSession(url, operatorName, QDate::currentDate());
        EditorStateRelease release;
        basVcat::SetLedger(session.ledger);
        // The same reads as the editor's load, so the lines show what the grid would.
        CategoryStore::OpenCategorySets();
        for (const CategoryRow &row : CategoryStore::ReadCategoryRows())
            out << QStringList{row.sign, row.name, row.typeText, row.codes}.join(QLatin1Char('\t')) << '\n';
    } catch (const DataError &e) {
        out.flush();
        Line(e.Description());
        return kFailed;
    }
    return kDone;
}

} // namespace vcat::app
