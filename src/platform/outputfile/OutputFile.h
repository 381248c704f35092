#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vcat {

// The one writer of every output file (CSV, Excel, PDF, the audit's CSV). Nothing is written
// when OutputTargetProblem refuses target for databaseFiles. Then, after links are followed
// (ResolveOutputTarget):
// - standard output ("-", "/dev/stdout"), a character device or a FIFO gets the bytes directly;
//   a FIFO that nobody reads is refused at once rather than waited for;
// - any other file is written whole or not at all: into an unnamed temporary file in the
//   target's folder, synced, and only then given its name, replacing an old file in one
//   rename (the link itself stays, the file it names is replaced). The temporary file has no
//   name while it is written (O_TMPFILE), so a process killed then leaves nothing; it is named
//   ".NAME.PID-XXXX.part" only between its link and the rename over an existing file (or, where
//   the file system has no unnamed files, all along). Such a spare is removed on every failure
//   the process lives to see, and one whose writer died is removed by the next write to NAME.
// - a new file gets 0666 less the user's umask; a replaced one keeps its permissions (and,
//   where the account may, its owner and group); a read-only file is not replaced.
// False with why, one Chinese sentence naming the target, when nothing was written.
bool WriteOutputFile(const QString &target, const QByteArray &bytes, const QStringList &databaseFiles, QString &why);

} // namespace vcat
