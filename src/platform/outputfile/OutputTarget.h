#pragma once

#include <QString>
#include <QStringList>

namespace vcat {

// Where an output file goes and whether it may, one rule for the command line and the windows.

// "-" and "/dev/stdout" name the program's standard output.
bool IsStandardOutput(const QString &target);

// The file an output to target lands in: symbolic links are followed to the file they name,
// which need not exist yet (the output then creates it there). A link that sits in a folder
// everybody may write and that keeps other users' files (sticky, as /tmp) is followed only
// when it belongs to this account or to the folder's owner, as the kernel's protected_symlinks
// rule has it; otherwise problem says why and path is empty.
struct OutputPlace {
    QString path;
    QString problem;
};
OutputPlace ResolveOutputTarget(const QString &target);

// Why no output may go to target, empty when it may. databaseFiles are the SQLite files of the
// ledger in use (settings, ledger, report database); target may be none of them nor one of
// their side files (-wal, -shm, -journal), however it names them: a symbolic or hard link, "."
// and "..", a side file that does not exist yet. Standard output may not be one of them either.
// Beyond that an output goes to a regular file (new or replaced), a character device or a FIFO;
// a folder, a block device or a socket is refused.
QString OutputTargetProblem(const QString &target, const QStringList &databaseFiles);

// Whether target's name promises another kind of file than one of extensions (lower case, no
// dot), as out.xls would for a workbook: a program opening it by its name would refuse or
// misread it. A name without an extension, standard output and special files promise none.
bool NamesAnotherKind(const QString &target, const QStringList &extensions);

} // namespace vcat
