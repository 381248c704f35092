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
    bool help = false;

    // Parses the arguments after the program name; nullopt with error set when they are wrong.
    static std::optional<OpenOptions> Parse(const QStringList &args, QString &error);
};

} // namespace vcat::app
