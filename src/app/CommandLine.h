#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace vcat::app {

// One command's arguments, parsed by QCommandLineParser, with the program's Chinese lines:
// long options only ("--ledger URL" or "--ledger=URL"), "-h"/"--help"; a single-dash word
// ("-ledger") and any positional argument are refused instead of being guessed at.
class CommandLine {
public:
    // synopsis: the usage line after "vcatset"; description: one line under it.
    CommandLine(const QString &synopsis, const QString &description);

    // valueName empty: a switch.
    void AddOption(const QString &name, const QString &valueName, const QString &description);
    // A paragraph after the options in --help.
    void AddNote(const QString &text);

    // nullopt: go on. Otherwise the exit code to end with: the help was printed (0) or one
    // line said what is wrong (2).
    std::optional<int> Parse(const QStringList &args);

    bool IsSet(const QString &name) const { return m_parser.isSet(name); }
    QString Value(const QString &name) const { return m_parser.value(name); }
    QString HelpText() const;
    // The --ledger URL the command needs; nullopt after one line said it is missing or names no
    // ledger.
    std::optional<QString> LedgerUrl() const;
    // The --operator given, or the demo ledger's operator.
    QString OperatorName() const;

private:
    QString Problem(const QStringList &args) const;

    QCommandLineParser m_parser;
    QString m_synopsis;
    QString m_description;
    QStringList m_optionLines;
    QStringList m_notes;
    QStringList m_valueOptions;
    QStringList m_names;
};

// The arguments after argv[0], as the system's locale writes them.
QStringList ArgumentsOf(int argc, char *argv[]);

} // namespace vcat::app
