#include "platform/datasets/sqlite_save_vfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sqlitevfs {

namespace {

constexpr const char* kName = "pulse-save";

struct State {
    std::mutex mutex;
    std::uint64_t clock = 0; // orders journal creations and folder syncs
    // Folder → the clock when its latest successful sync started: it covers every entry
    // made in the folder before that.
    std::map<std::string, std::uint64_t> synced;
    FolderSyncs counts;
    sqlite3_vfs* system = nullptr;
    sqlite3_vfs vfs{};
};

State& state() {
    static State s;
    return s;
}

// What SQLite allocates for a file of this layer: this header, then the system layer's file.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    char* folder; // of a journal whose folder entry is not known to be durable yet
    std::uint64_t created;
};

File* asFile(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* realOf(sqlite3_file* f) {
    return asFile(f)->real;
}

void dropFolder(File* file) {
    std::free(file->folder);
    file->folder = nullptr;
}

void syncFolderUnlessCovered(File* file) {
    State& s = state();
    std::uint64_t start = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const auto it = s.synced.find(file->folder);
        if (it != s.synced.end() && it->second > file->created) {
            ++s.counts.spared;
            dropFolder(file);
            return;
        }
        start = ++s.clock;
    }
    // As the system's layer does, a folder that cannot be opened or synced (some file
    // systems refuse it) does not fail the save; it is then never taken as covering others.
    bool synced = false;
    const int fd = ::open(file->folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        synced = ::fsync(fd) == 0;
        ::close(fd);
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.counts.made;
        if (synced) {
            std::uint64_t& last = s.synced[file->folder];
            if (start > last) last = start;
        }
    }
    dropFolder(file);
}

int fileClose(sqlite3_file* f) {
    const int rc = realOf(f)->pMethods->xClose(realOf(f));
    dropFolder(asFile(f));
    return rc;
}
int fileRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), buf, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xWrite(realOf(f), buf, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    // The file first, then its folder entry, in the system layer's order.
    const int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
    if (rc == SQLITE_OK && asFile(f)->folder) syncFolderUnlessCovered(asFile(f));
    return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 ? m->xShmMap(realOf(f), region, size, extend, out) : SQLITE_IOERR;
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 ? m->xShmLock(realOf(f), offset, n, flags) : SQLITE_IOERR;
}
void fileShmBarrier(sqlite3_file* f) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    if (m->iVersion >= 2) m->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 ? m->xShmUnmap(realOf(f), deleteFlag) : SQLITE_OK;
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    if (m->iVersion >= 3) return m->xFetch(realOf(f), offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 3 ? m->xUnfetch(realOf(f), offset, p) : SQLITE_OK;
}

const sqlite3_io_methods kMethods = {3,
                                     fileClose,
                                     fileRead,
                                     fileWrite,
                                     fileTruncate,
                                     fileSync,
                                     fileSize,
                                     fileLock,
                                     fileUnlock,
                                     fileCheckReservedLock,
                                     fileControl,
                                     fileSectorSize,
                                     fileDeviceCharacteristics,
                                     fileShmMap,
                                     fileShmLock,
                                     fileShmBarrier,
                                     fileShmUnmap,
                                     fileFetch,
                                     fileUnfetch};

std::string folderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return ".";
    if (slash == path) return "/";
    return std::string(path, std::size_t(slash - path));
}

// Makes a new journal as the system layer would (the database's permissions and owner for
// a rollback journal, the default ones for a super-journal), so that the system layer then
// only opens it and leaves its folder entry to this layer. *made: it did not exist before.
int createJournal(const char* name, int flags, bool* made) {
    *made = false;
    mode_t mode = 0644;
    bool ownerKnown = false;
    struct stat db {};
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
        const char* dbName = sqlite3_filename_database(name);
        if (dbName && ::stat(dbName, &db) == 0) {
            mode = db.st_mode & 0777;
            ownerKnown = true;
        }
    }
    const int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EEXIST && !(flags & SQLITE_OPEN_EXCLUSIVE)) return SQLITE_OK;
        if (errno == EACCES && ::access(name, F_OK) != 0) return SQLITE_READONLY_DIRECTORY;
        return SQLITE_CANTOPEN;
    }
    *made = true;
    struct stat st {};
    if (ownerKnown && ::fstat(fd, &st) == 0) {
        if ((st.st_mode & 0777) != mode) (void)::fchmod(fd, mode);
        // A journal left by a program run as root must stay usable by the file's owner.
        if (::geteuid() == 0) (void)::fchown(fd, db.st_uid, db.st_gid);
    }
    ::close(fd);
    return SQLITE_OK;
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    State& s = state();
    File* file = asFile(f);
    std::memset(file, 0, sizeof(File));
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
    int openFlags = flags;
    bool made = false;
    const bool newJournal = name && (flags & SQLITE_OPEN_CREATE) &&
                            !(flags & SQLITE_OPEN_DELETEONCLOSE) &&
                            (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL));
    if (newJournal) {
        const int rc = createJournal(name, flags, &made);
        if (rc != SQLITE_OK) return rc;
        // Opened without "create", the system layer leaves the folder entry alone.
        openFlags &= ~(SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE);
        file->folder = ::strdup(folderOf(name).c_str());
        if (!file->folder) {
            if (made) ::unlink(name);
            return SQLITE_NOMEM;
        }
        std::lock_guard<std::mutex> lock(s.mutex);
        file->created = ++s.clock;
    }
    const int rc = s.system->xOpen(s.system, name, file->real, openFlags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) {
        dropFolder(file);
        if (made) ::unlink(name);
        file->base.pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

} // namespace

const char* savingVfs() {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        State& s = state();
        s.system = sqlite3_vfs_find(nullptr);
        if (!s.system) return;
        // Everything but opening is the system layer's own, with its own data.
        s.vfs = *s.system;
        s.vfs.pNext = nullptr;
        s.vfs.zName = kName;
        s.vfs.szOsFile = int(sizeof(File)) + s.system->szOsFile;
        s.vfs.xOpen = vfsOpen;
        registered = sqlite3_vfs_register(&s.vfs, 0) == SQLITE_OK;
    });
    return registered ? kName : nullptr;
}

FolderSyncs folderSyncs() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.counts;
}

} // namespace sqlitevfs
