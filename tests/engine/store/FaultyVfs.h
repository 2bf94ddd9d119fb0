#pragma once
// An SQLite VFS over the system's own that fails on request, as a full disk, a failing drive or a
// file without write permission would: stores opened through it (by its name) meet the faults.
//
//   FaultyVfs vfs;                       // registers "faulty" (not as the default)
//   vfs.failWrites = SQLITE_FULL;        // every write to the database or its log fails
//   SqliteStore store(folder, {}, FaultyVfs::kName);

#include <sqlite3.h>

#include <cstring>

namespace engine::testing_support {

class FaultyVfs {
public:
    static constexpr const char* kName = "faulty";

    /// Result code of opening the database file for writing (SQLITE_OK: opens); opening it
    /// read-only still works.
    int failOpenForWriting = SQLITE_OK;
    /// Result code of every read, write or sync (SQLITE_OK: they work).
    int failReads = SQLITE_OK;
    int failWrites = SQLITE_OK;
    /// Opens every file read-only, as the system does when the file may not be written.
    bool readOnly = false;

    FaultyVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = kName;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 0);
    }
    ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

private:
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        sqlite3_file* real;  // the base VFS's file, right after this struct
    };

    static FaultyVfs& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->owner; }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        auto* wrapper = reinterpret_cast<File*>(file);
        std::memset(wrapper, 0, sizeof(File));
        if ((flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE) && self->failOpenForWriting != SQLITE_OK)
            return self->failOpenForWriting;
        if (self->readOnly && (flags & SQLITE_OPEN_READWRITE)) {
            if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        wrapper->owner = self;
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        const int rc = self->base_->xOpen(self->base_, name, wrapper->real, flags, outFlags);
        if (wrapper->real->pMethods) {
            self->methods_ = *wrapper->real->pMethods;
            self->methods_.xClose = &Close;
            self->methods_.xRead = &Read;
            self->methods_.xWrite = &Write;
            self->methods_.xTruncate = &Truncate;
            self->methods_.xSync = &Sync;
            self->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
            self->methods_.xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); };
            self->methods_.xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); };
            self->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            };
            self->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            self->methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            self->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            self->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            };
            self->methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, lockFlags);
            };
            self->methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            self->methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); };
            // No memory-mapped reads: every read goes through xRead, where faults are injected.
            self->methods_.iVersion = 2;
            wrapper->base.pMethods = &self->methods_;
        }
        if (outFlags && self->readOnly) *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
        return rc;
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        if (Of(f).failReads != SQLITE_OK) return Of(f).failReads;
        return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (Of(f).failWrites != SQLITE_OK) return Of(f).failWrites;
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (Of(f).failWrites != SQLITE_OK) return Of(f).failWrites;
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (Of(f).failWrites != SQLITE_OK) return Of(f).failWrites;
        return Real(f)->pMethods->xSync(Real(f), flags);
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_{};
};

} // namespace engine::testing_support
