/*
 * Implements the print and export commands, which write the voucher category listing to a file
 * without a window. Both go through WriteListing. It builds the command line from a list of file
 * options, parses it, and requires exactly one of those options with a non-empty FILE. It checks
 * the path twice: against the ledger URL before the session opens, and against the session's
 * database files after. Only then does it check the extension, have the loaded output component
 * write the file, and report on stdout or stderr. PDF runs under a Qt Gui application, the other
 * formats under Qt Core alone.
 */
#include "Commands.h"

#include "ArgumentChecks.h"
#include "ComponentLoader.h"
#include "ConsoleLines.h"
#include "ExitCodes.h"
#include "HeadlessCommand.h"
#include "OutputTarget.h"
#include "VcatOutput.h"

#include <QFileInfo>

#include <cstring>

#include <cstdio>

namespace vcat::app {
namespace {

// One output option: its name without dashes, the format passed to the output component, its help
// text, and the extension that a file written by it must carry.
struct FileOption {
    const char *name;
    VcatOutput::Format format;
    const char *description;
    const char *extension; // what a file of this kind is called
};

// A name that promises another kind of file than the option writes (out.xls for --xlsx) is a
// slip: a program opening it by its name would refuse it or misread it. A name without an
// extension, standard output and the special files are taken as they are.
QString ExtensionProblem(const FileOption &file, const QString &path)
{
    // The option's own extension is the only one allowed; an empty result means the path passes,
    // and the caller tests isEmpty().
    if (!NamesAnotherKind(path, {QLatin1String(file.extension)}))
        return {};
    return QStringLiteral("文件名 %1 与 --%2 不符：--%2 写的文件应以 .%3 结尾")
        .arg(QFileInfo(path).fileName(), QLatin1String(file.name), QLatin1String(file.extension));
}

// files must hold at least one entry, because the first one is dereferenced for the help example
// and for the missing-option message. Returns the process exit code.
int WriteListing(int argc, char *argv[], const char *name, const QString &description,
                 std::initializer_list<FileOption> files)
{
    HeadlessCommand command(argc, argv, name, description);
    CommandLine &line = command.Line();
    command.AddLedgerOption();
    command.AddOperatorOption(QStringLiteral("操作员（默认 demo），其页面设置和报表库"));
    for (const FileOption &file : files)
        line.AddOption(QLatin1String(file.name), QStringLiteral("FILE"), QString::fromUtf8(file.description));
    line.AddNote(QStringLiteral("不需要显示器。文件要么完整写成，要么不动（先写临时文件再改名）；FILE 为 - 或 "
                                "/dev/stdout 时写到标准输出，字符设备和管道直接写入。FILE 不能是账套数据库文件或其附属文件"
                                "（-wal、-shm、-journal），无论经哪个名字（退出码 2，什么都不动）。"));
    // The example names this command's own first option.
    const FileOption &first = *files.begin();
    // Picks a name of the wrong kind for the example. For export the first option is xlsx, so the
    // note reads "--xlsx out.xls"; for print it reads "--pdf out.xlsx".
    const bool pdf = std::strcmp(first.extension, "pdf") == 0;
    line.AddNote(QStringLiteral("FILE 的扩展名要与所写的格式相符（不区分大小写），没有扩展名也可以；"
                                "例如 --%1 %2 不写任何文件，退出码 2。")
                     .arg(QLatin1String(first.name), pdf ? QStringLiteral("out.xlsx") : QStringLiteral("out.xls")));
    line.AddNote(QStringLiteral("退出码：0 完成（stdout 一行“已写入 FILE”），1 失败或没有凭证类别（stderr 一行），"
                                "2 参数错误。"));
    command.AddVerboseOption();
    // Parse hands back a code only when the command must end here; otherwise the options are read
    // below.
    if (const auto code = command.Parse())
        return *code;
    const FileOption *chosen = nullptr;
    for (const FileOption &file : files) {
        if (!line.IsSet(QLatin1String(file.name)))
            continue;
        // A second option that is also set ends the command. For example, export --xlsx a.xlsx
        // --csv b.csv reports that only one of --xlsx and --csv may be given, and exits with 2.
        if (chosen) {
            ArgumentLine(QStringLiteral("--%1 与 --%2 只能选一个").arg(QLatin1String(chosen->name), QLatin1String(file.name)));
            return ExitCode::BadArguments;
        }
        chosen = &file;
    }
    // The message always names the first option of the list, even when another option was given
    // with an empty value.
    if (!chosen || line.Value(QLatin1String(chosen->name)).isEmpty()) {
        ArgumentLine(QStringLiteral("缺少输出文件 --%1 FILE").arg(QLatin1String(files.begin()->name)));
        return ExitCode::BadArguments;
    }
    const QString path = line.Value(QLatin1String(chosen->name));
    if (RefusedOutputFile(OutputFileProblem(path, command.Url())))
        return ExitCode::BadArguments;

    // Only the PDF is drawn, and only it needs Qt Gui.
    const bool draws = chosen->format == VcatOutput::Format::Pdf;
    // The lambda's return value is the command's exit code. Every path inside it returns one.
    return command.Run(draws ? HeadlessCommand::Application::Gui : HeadlessCommand::Application::Core, [&] {
        VcatOutput &output = ComponentLoader().Output(chosen->format);
        QStringList messages;
        {
            const ledger::LedgerSession session = command.OpenSession();
            if (RefusedOutputFile(OutputTargetProblem(path, session.ledger->DatabaseFiles())))
                return ExitCode::BadArguments;
            // After the ledger's own files: that a name is the ledger's matters more.
            if (const QString problem = ExtensionProblem(*chosen, path); !problem.isEmpty()) {
                ArgumentLine(problem);
                return ExitCode::BadArguments;
            }
            // On failure the component's last message is reported if it gave any; otherwise a
            // generic "没有写入 FILE" line is written.
            if (!output.WriteListing(session.ledger, chosen->format, path, messages)) {
                NoticeLine(messages.isEmpty() ? QStringLiteral("没有写入 %1").arg(path) : messages.constLast());
                return ExitCode::Failed;
            }
        }
        for (const QString &message : messages)
            NoticeLine(message);
        // When the file itself goes to standard output, the confirmation line would land inside
        // the data, so nothing more is printed.
        if (IsStandardOutput(path))
            return ExitCode::Done;
        std::printf("%s\n", QStringLiteral("已写入 %1").arg(path).toUtf8().constData());
        // A failed flush, such as a closed stdout, turns a written file into exit code Failed.
        return std::fflush(stdout) == 0 ? ExitCode::Done : ExitCode::Failed;
    });
}

} // namespace

// Has a single option, so --pdf is both the only choice and the one named in messages.
int RunPrint(int argc, char *argv[])
{
    return WriteListing(argc, argv, "print",
                        QStringLiteral("像凭证类别窗口的“打印”一样把凭证类别写成 PDF 文件：同样的报表格式和表头，"
                                       "按该操作员在凭证类别窗口“打印设置”中保存的纸张和方向。"),
                        {{"pdf", VcatOutput::Format::Pdf, "PDF 文件", "pdf"}});
}

// xlsx is listed first, so it is the option named in the help example and in the missing-FILE
// message.
int RunExport(int argc, char *argv[])
{
    return WriteListing(argc, argv, "export",
                        QStringLiteral("像凭证类别窗口的“输出”一样把凭证类别写成 Excel 或 CSV（UTF-8）文件。"),
                        {{"xlsx", VcatOutput::Format::Xlsx, "Excel 工作簿 (.xlsx)", "xlsx"},
                         {"csv", VcatOutput::Format::Csv, "CSV 文件，UTF-8 带 BOM", "csv"}});
}

} // namespace vcat::app
