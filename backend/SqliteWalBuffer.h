#pragma once
// A thin layer over the system's SQLite file layer that gathers the frames a transaction appends to
// the write-ahead log and hands them to the system in one write when the commit frame is complete.
// SQLite writes each frame's 24-byte header and its page separately: two system calls per page, and
// a scored match changes a dozen pages. Nothing else changes: the committed frames reach the system
// before the commit is published to readers and before it returns, so a commit still survives the
// process being killed; any other use of the log first writes out what is gathered.
namespace backend {

class SqliteWalBuffer {
public:
    // The name to open databases with (sqlite3_open_v2's last argument); registered on first use.
    static const char* VfsName();
};

} // namespace backend
