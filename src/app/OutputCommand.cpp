#include "Commands.h"

#include "ArgumentChecks.h"
#include "ComponentLoader.h"
#include "ConsoleLines.h"
#include "ExitCodes.h"
#include "HeadlessCommand.h"
#include "OutputTarget.h"
#include "VcatOutput.h"

#include <cstdio>

namespace vcat::app {
namespace {

struct FileOption {
    const char *name;
    VcatOutput::Format format;
    const char *description;
};

int WriteListing(int argc, char *argv[], const QString &synopsis, const QString &description,
                 std::initializer_list<FileOption> files)
{
    HeadlessCommand command(argc, argv, synopsis, description);
    CommandLine &line = command.Line();
    command.AddLedgerOption();
    command.AddOperatorOption(QStringLiteral("操作员（默认 demo），其页面设置和报表库"));
    for (const FileOption &file : files)
        line.AddOption(QLatin1String(file.name), QStringLiteral("FILE"), QString::fromUtf8(file.description));
    line.AddNote(QStringLiteral("不需要显示器。文件要么完整写成，要么不动（先写临时文件再改名）；FILE 为 - 或 "
                                "/dev/stdout 时写到标准输出，字符设备和管道直接写入。FILE 不能是账套数据库文件或其附属文件"
                                "（-wal、-shm、-journal），无论经哪个名字（退出码 2，什么都不动）。"));
    line.AddNote(QStringLiteral("退出码：0 完成（stdout 一行“已写入 FILE”），1 失败或没有凭证类别（stderr 一行），"
                                "2 参数错误。"));
    if (const auto code = command.Parse())
        return *code;
    const FileOption *chosen = nullptr;
    for (const FileOption &file : files) {
        if (!line.IsSet(QLatin1String(file.name)))
            continue;
        if (chosen) {
            ArgumentLine(QStringLiteral("--%1 与 --%2 只能选一个").arg(QLatin1String(chosen->name), QLatin1String(file.name)));
            return ExitCode::BadArguments;
        }
        chosen = &file;
    }
    if (!chosen || line.Value(QLatin1String(chosen->name)).isEmpty()) {
        ArgumentLine(QStringLiteral("缺少输出文件 --%1 FILE").arg(QLatin1String(files.begin()->name)));
        return ExitCode::BadArguments;
    }
    const QString path = line.Value(QLatin1String(chosen->name));
    if (RefusedOutputFile(OutputFileProblem(path, command.Url())))
        return ExitCode::BadArguments;

    // Only the PDF is drawn, and only it needs Qt Gui.
    const bool draws = chosen->format == VcatOutput::Format::Pdf;
    return command.Run(draws ? HeadlessCommand::Application::Gui : HeadlessCommand::Application::Core, [&] {
        VcatOutput &output = ComponentLoader().Output(chosen->format);
        QStringList messages;
        {
            const ledger::LedgerSession session = command.OpenSession();
            if (RefusedOutputFile(OutputTargetProblem(path, session.ledger->DatabaseFiles())))
                return ExitCode::BadArguments;
            if (!output.WriteListing(session.ledger, chosen->format, path, messages)) {
                NoticeLine(messages.isEmpty() ? QStringLiteral("没有写入 %1").arg(path) : messages.constLast());
                return ExitCode::Failed;
            }
        }
        for (const QString &message : messages)
            NoticeLine(message);
        if (IsStandardOutput(path))
            return ExitCode::Done;
        std::printf("%s\n", QStringLiteral("已写入 %1").arg(path).toUtf8().constData());
        return std::fflush(stdout) == 0 ? ExitCode::Done : ExitCode::Failed;
    });
}

} // namespace

int RunPrint(int argc, char *argv[])
{
    return WriteListing(argc, argv, QStringLiteral("print --ledger URL [--operator NAME] --pdf FILE"),
                        QStringLiteral("按编辑器的打印把凭证类别写成 PDF 文件：报表模板、表头字段、"
                                       "操作员在 GLVcat 下保存的页面设置。"),
                        {{"pdf", VcatOutput::Format::Pdf, "PDF 文件"}});
}

int RunExport(int argc, char *argv[])
{
    return WriteListing(argc, argv, QStringLiteral("export --ledger URL [--operator NAME] --xlsx FILE | --csv FILE"),
                        QStringLiteral("按编辑器的数据输出把凭证类别写成 Excel 或 CSV（UTF-8）文件。"),
                        {{"xlsx", VcatOutput::Format::Xlsx, "Excel 工作簿 (.xlsx)"},
                         {"csv", VcatOutput::Format::Csv, "CSV 文件，UTF-8 带 BOM"}});
}

} // namespace vcat::app
