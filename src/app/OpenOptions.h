#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vcat::app {

enum class EntryWay { RefDirect, ShowForm };

// vcatset [--ledger URL] [--operator NAME] [--entry refdirect|showform] [--date YYYY-MM-DD]
struct OpenOptions {
    QString ledgerUrl; // empty: the demo ledger in the user's data folder
    QString operatorName = QStringLiteral("demo");
    EntryWay entry = EntryWay::RefDirect;
    QDate operateDate = QDate::currentDate();
    bool verbose = false;

    // Parses our own arguments (Qt's taken out already). nullopt: end with exitCode, the help
    // or the one line about the wrong argument having been printed.
    static std::optional<OpenOptions> Parse(const QStringList &args, int &exitCode);
};

} // namespace vcat::app
