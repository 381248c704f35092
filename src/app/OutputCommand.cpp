#include "Commands.h"

#include "ComponentLoader.h"
#include "DataError.h"
#include "LedgerSession.h"
#include "ServiceRegistration.h"
#include "VcatOutput.h"

#include <QApplication>
#include <QDate>

#include <cstdio>
#include <optional>

namespace vcat::app {
namespace {

const char kPrintUsage[] = "usage: vcatset print --ledger URL [--operator NAME] --pdf FILE";
const char kExportUsage[] = "usage: vcatset export --ledger URL [--operator NAME] --xlsx FILE | --csv FILE";

// Exit codes.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

void Line(const QString &text) { std::fprintf(stderr, "vcatset: %s\n", text.toUtf8().constData()); }

struct OutputOptions {
    QString url;
    QString operatorName = QStringLiteral("demo");
    VcatOutput::Format format = VcatOutput::Format::Pdf;
    QString file;
};

// Options come in pairs; exactly one file option among those the command knows.
std::optional<OutputOptions> Parse(const QStringList &args, const QStringList &fileOptions)
{
    OutputOptions options;
    int files = 0;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return std::nullopt;
        const QString &name = args.at(i);
        const QString &value = args.at(i + 1);
        if (name == QLatin1String("--ledger")) {
            options.url = value;
        } else if (name == QLatin1String("--operator")) {
            options.operatorName = value;
        } else if (fileOptions.contains(name)) {
            ++files;
            options.file = value;
            options.format = name == QLatin1String("--csv")    ? VcatOutput::Format::Csv
                             : name == QLatin1String("--xlsx") ? VcatOutput::Format::Xlsx
                                                               : VcatOutput::Format::Pdf;
        } else {
            return std::nullopt;
        }
    }
    if (options.url.isEmpty() || options.file.isEmpty() || files != 1)
        return std::nullopt;
    return options;
}

int Write(const OutputOptions &options)
{
    ledger::LedgerSession session;
    try {
        session = ledger::OpenSession(options.url, options.operatorName, QDate::currentDate());
    } catch (const DataError &e) {
        Line(e.Description());
        return kFailed;
    }
    ledger::RegisterLedgerServices();
    QString error;
    auto *output = qobject_cast<VcatOutput *>(ComponentLoader().Instance(error));
    if (!output) {
        Line(error.isEmpty() ? QStringLiteral("the VcatSet plugin offers no output") : error);
        return kFailed;
    }
    QStringList messages;
    const bool written = output->WriteListing(session.ledger, options.format, options.file, messages);
    if (!written) {
        Line(messages.isEmpty() ? QStringLiteral("nothing written") : messages.constLast());
        return kFailed;
    }
    for (const QString &message : messages)
        Line(message);
    std::printf("%s\n", QStringLiteral("已写入 %1").arg(options.file).toUtf8().constData());
    return kDone;
}

int Run(int argc, char *argv[], const QStringList &fileOptions, const char *usage)
{
    // Nothing is shown: the report is drawn offscreen, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto options = Parse(app.arguments().mid(2), fileOptions);
    if (!options) {
        Line(QString::fromLatin1(usage));
        return kBadArguments;
    }
    return Write(*options);
}

} // namespace

int RunPrint(int argc, char *argv[])
{
    return Run(argc, argv, {QStringLiteral("--pdf")}, kPrintUsage);
}

int RunExport(int argc, char *argv[])
{
    return Run(argc, argv, {QStringLiteral("--xlsx"), QStringLiteral("--csv")}, kExportUsage);
}

} // namespace vcat::app
