#pragma once

#include <QString>

namespace vcat::data {

// How a SQLite file is opened by this account.
enum class SqliteAccess {
    ReadWrite,
    ReadOnly,  // locks and side files as usual: safe while another account writes
    Immutable, // the main file alone, unlocked: only where nobody can be writing it
};

// lookOnly: the file is only looked at before it is recognised, so nothing of it may change,
// not even a log or journal beside it: immutable, or read-only through the log index of a
// connection open elsewhere. Otherwise a file this account may not write
// is read-only; in write-ahead mode SQLite then needs the side files of the log, which it can
// make only in a folder this account may write. Without them the file is read as it stands
// only when nobody can write it (read-only file system, no write permission bit); where its
// owner could be writing meanwhile, DataError 3146 says so in plain words.
SqliteAccess AccessFor(const QString &path, bool lookOnly);

} // namespace vcat::data
