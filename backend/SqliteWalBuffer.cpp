/*
 * Registers an SQLite VFS that gathers the many small writes to a write-ahead log into a few large
 * ones. Open wraps log files only and hands other files to the system's layer untouched. Write
 * appends to a buffer in memory while offsets stay contiguous, and WriteOut empties it once the
 * page of a commit frame has arrived, the buffer is full, or a call needs the real file to be
 * current. Other connections have handles of their own and cannot see this buffer, so a commit
 * must reach the system's file before Write returns.
 */
#include "backend/SqliteWalBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace backend {

namespace {

constexpr const char* VFS_NAME = "edgewise-wal";
constexpr std::size_t FRAME_HEADER_BYTES = 24;
// Gathered bytes beyond this are written out even before the commit frame (a very large batch).
constexpr std::size_t MAX_GATHERED = 8 << 20;
// 31 * 4096 = 126976 bytes, a whole number of 4 KiB blocks just below 128 KiB.
constexpr std::size_t MAX_WRITE = 31 << 12;

sqlite3_vfs* SYSTEM_VFS = nullptr; // set once, before the layer is registered

sqlite3_vfs* System() {
    return SYSTEM_VFS;
}

// A log file: ours in front, the system's file behind it in the same allocation.
struct WalFile {
    // Must stay the first member: SQLite knows only this part, and Wal() casts its address back to
    // the whole struct.
    sqlite3_file Base;
    sqlite3_file* Real;
    // A pointer because SQLite hands over raw memory and runs no constructors; Open allocates the
    // vector and Close deletes it.
    std::vector<char>* Gathered; // bytes from Start on, not yet written
    sqlite3_int64 Start;
    sqlite3_int64 End;       // where the furthest write since the log started over ended
    bool CommitFrameStarted; // the last write was the header of a new commit frame
};

// Rounded up to a multiple of 16 to keep the system's struct aligned: a size of 48 stays 48, 50
// would become 64.
constexpr int REAL_OFFSET = static_cast<int>((sizeof(WalFile) + 15) & ~std::size_t{15});

WalFile& Wal(sqlite3_file* file) {
    return *reinterpret_cast<WalFile*>(file);
}

int WriteOut(WalFile& f) {
    auto& bytes = *f.Gathered;
    if (bytes.empty())
        return SQLITE_OK;
    // The system's layer writes at most 128 KiB at once.
    int rc = SQLITE_OK;
    // 200000 gathered bytes go out as 126976 and then 73024, the second piece at Start + 126976.
    // The first error ends the loop.
    for (std::size_t done = 0; done < bytes.size() && rc == SQLITE_OK; done += MAX_WRITE) {
        const auto amount = std::min(MAX_WRITE, bytes.size() - done);
        rc = f.Real->pMethods->xWrite(f.Real, bytes.data() + done, static_cast<int>(amount),
                                      f.Start + static_cast<sqlite3_int64>(done));
    }
    // Emptied after a failure too; the caller learns of the loss only through the returned code.
    bytes.clear();
    return rc;
}

// The system's file is closed and the buffer freed even when the last write fails; that earlier
// error is the one reported.
int Close(sqlite3_file* file) {
    auto& f = Wal(file);
    const int written = WriteOut(f);
    const int closed = f.Real->pMethods ? f.Real->pMethods->xClose(f.Real) : SQLITE_OK;
    delete f.Gathered;
    f.Gathered = nullptr;
    return written != SQLITE_OK ? written : closed;
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    auto& f = Wal(file);
    // SQLite may read back frames of a transaction still being written, which may so far exist
    // only in the buffer.
    if (const int rc = WriteOut(f); rc != SQLITE_OK)
        return rc;
    return f.Real->pMethods->xRead(f.Real, out, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    auto& f = Wal(file);
    auto& bytes = *f.Gathered;
    const auto size = static_cast<std::size_t>(amount);
    // Without this reset, the frames of a restarted log would lie below the old End and each go
    // straight through, ungathered.
    if (offset == 0)
        f.End = 0; // the log starts over
    if (offset < f.End) {
        // A frame written again (its checksums made anew): straight through, after what is gathered.
        if (const int rc = WriteOut(f); rc != SQLITE_OK)
            return rc;
        return f.Real->pMethods->xWrite(f.Real, data, amount, offset);
    }
    // With 4096-byte pages, a header at 32 and its page at 56 end at 4152, where the next header
    // starts. Three such frames thus leave as one write of 12360 bytes instead of six.
    const sqlite3_int64 gatheredEnd = f.Start + static_cast<sqlite3_int64>(bytes.size());
    if (bytes.empty() || offset != gatheredEnd || bytes.size() + size > MAX_GATHERED) {
        if (const int rc = WriteOut(f); rc != SQLITE_OK)
            return rc;
        f.Start = offset;
    }
    const auto* from = static_cast<const char*>(data);
    bytes.insert(bytes.end(), from, from + size);
    f.End = offset + amount;
    // A frame header's second word is the database size after a commit, and zero otherwise. The
    // page after a commit header completes the transaction: it goes out at once, before SQLite
    // publishes the commit.
    if (f.CommitFrameStarted) {
        f.CommitFrameStarted = false;
        return WriteOut(f);
    }
    // The log's own header has 32 bytes and a page at least 512, so this size marks a frame
    // header. A database of 5 pages gives the bytes 0 0 0 5, and any nonzero byte means a commit.
    if (size == FRAME_HEADER_BYTES) {
        const auto* header = static_cast<const unsigned char*>(data);
        f.CommitFrameStarted = (header[4] | header[5] | header[6] | header[7]) != 0;
    }
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    // Bytes left in the buffer would otherwise land after the cut and lengthen the file again.
    auto& f = Wal(file);
    if (const int rc = WriteOut(f); rc != SQLITE_OK)
        return rc;
    return f.Real->pMethods->xTruncate(f.Real, size);
}

int Sync(sqlite3_file* file, int flags) {
    // A sync covers only what the system's file has received.
    auto& f = Wal(file);
    if (const int rc = WriteOut(f); rc != SQLITE_OK)
        return rc;
    return f.Real->pMethods->xSync(f.Real, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    auto& f = Wal(file);
    if (const int rc = WriteOut(f); rc != SQLITE_OK)
        return rc;
    return f.Real->pMethods->xFileSize(f.Real, size);
}

int Lock(sqlite3_file* file, int level) {
    auto& f = Wal(file);
    return f.Real->pMethods->xLock(f.Real, level);
}

int Unlock(sqlite3_file* file, int level) {
    auto& f = Wal(file);
    return f.Real->pMethods->xUnlock(f.Real, level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    auto& f = Wal(file);
    return f.Real->pMethods->xCheckReservedLock(f.Real, out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    auto& f = Wal(file);
    if (const int rc = WriteOut(f); rc != SQLITE_OK)
        return rc;
    return f.Real->pMethods->xFileControl(f.Real, op, arg);
}

int SectorSize(sqlite3_file* file) {
    auto& f = Wal(file);
    return f.Real->pMethods->xSectorSize(f.Real);
}

int DeviceCharacteristics(sqlite3_file* file) {
    auto& f = Wal(file);
    return f.Real->pMethods->xDeviceCharacteristics(f.Real);
}

// Version 1: SQLite maps memory and shares locks only through the database file, never the log.
const sqlite3_io_methods WAL_METHODS = {
    1,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (!(flags & SQLITE_OPEN_WAL))
        return System()->xOpen(System(), name, file, flags, outFlags);
    auto& f = Wal(file);
    // SQLite calls xClose after a failed open if the methods are set, so they stay null until
    // everything else is ready.
    f.Base.pMethods = nullptr;
    f.Real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + REAL_OFFSET);
    const int rc = System()->xOpen(System(), name, f.Real, flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    f.Gathered = new std::vector<char>();
    f.Start = 0;
    f.End = 0;
    f.CommitFrameStarted = false;
    f.Base.pMethods = &WAL_METHODS;
    return SQLITE_OK;
}

// This and the calls below pass the system's own VFS object on instead of ours, since its
// functions may look up their own data through that argument.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return System()->xDelete(System(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return System()->xAccess(System(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return System()->xFullPathname(System(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return System()->xDlOpen(System(), name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    System()->xDlError(System(), size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return System()->xDlSym(System(), handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    System()->xDlClose(System(), handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return System()->xRandomness(System(), size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return System()->xSleep(System(), microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return System()->xCurrentTime(System(), out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return System()->xGetLastError(System(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return System()->xCurrentTimeInt64(System(), out);
}

} // namespace

// Connections must open with the returned name to get this layer. Registration happens once, and
// threads calling at the same time wait until it is done.
const char* SqliteWalBuffer::VfsName() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Static because SQLite keeps the pointer after registration; fields not set here stay
        // zero.
        static sqlite3_vfs vfs;
        sqlite3_vfs* system = SYSTEM_VFS = sqlite3_vfs_find(nullptr);
        // Version 2 is the first with xCurrentTimeInt64.
        vfs.iVersion = 2;
        // SQLite allocates this many bytes per file, enough for both structs: with an offset of 48
        // and a system size of 120, 168.
        vfs.szOsFile = std::max(system->szOsFile, REAL_OFFSET + system->szOsFile);
        vfs.mxPathname = system->mxPathname;
        vfs.zName = VFS_NAME;
        vfs.pAppData = system;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
        vfs.xAccess = Access;
        vfs.xFullPathname = FullPathname;
        vfs.xDlOpen = DlOpen;
        vfs.xDlError = DlError;
        vfs.xDlSym = DlSym;
        vfs.xDlClose = DlClose;
        vfs.xRandomness = Randomness;
        vfs.xSleep = Sleep;
        vfs.xCurrentTime = CurrentTime;
        vfs.xGetLastError = GetLastError;
        vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        // The 0 leaves the system's VFS as the default, so only connections that ask by name are
        // affected.
        sqlite3_vfs_register(&vfs, 0);
    });
    return VFS_NAME;
}

} // namespace backend
