#pragma once

#include <QList>
#include <QString>

namespace vcat::data {

// One line of a password file: host:port:database:user:password, "*" matches anything.
struct PassFileEntry {
    QString host;
    QString port;
    QString database;
    QString user;
    QString password;

    bool Matches(const QString &h, const QString &p, const QString &db, const QString &u) const;
};

// Reads a password file as PostgreSQL's own client does: a regular file that only its owner
// may read or write, at most a few kilobytes; "#" starts a comment, "\:" and "\\" escape.
// Never blocks on a FIFO or a device. Throws DataError 3146 with a Chinese line (naming the
// file, never its contents) when the file is refused or cannot be read.
QList<PassFileEntry> ReadPassFile(const QString &path);

// The lines of a password file's text, for ReadPassFile and its tests.
QList<PassFileEntry> ParsePassFile(const QByteArray &text);

} // namespace vcat::data
