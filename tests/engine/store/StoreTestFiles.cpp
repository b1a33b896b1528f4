/*
 * Puts files, folders and small disks into states where a write fails, and edits database files
 * directly through SQLite. Failure is reported in different ways: setReadOnly and mountTinyDisk
 * return false, execSql throws, while unmount and fillDisk report nothing.
 */
#include "StoreTestFiles.h"

#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storetest {

bool setReadOnly(const std::filesystem::path& p, bool on) {
    if (::geteuid() != 0) {
        const bool dir = std::filesystem::is_directory(p);
        // Folders keep their execute bits either way, as without them the entries inside could not
        // be reached.
        return ::chmod(p.c_str(), on ? (dir ? 0555 : 0444) : (dir ? 0755 : 0644)) == 0;
    }
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool mountTinyDisk(const std::filesystem::path& dir, int kilobytes) {
    std::filesystem::create_directories(dir);
    const std::string opts = "size=" + std::to_string(kilobytes) + "k";
    return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) == 0;
}

void unmount(const std::filesystem::path& dir) { ::umount2(dir.c_str(), MNT_DETACH); }

void fillDisk(const std::filesystem::path& filler) {
    FILE* f = std::fopen(filler.c_str(), "wb");
    if (!f) return;
    static const char block[4096] = {};
    // Flushing each block makes a full disk show up here, not later when stdio empties its buffer.
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {
    }
    std::fclose(f);
}

void execSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    // Thrown only after the message is copied and the connection closed, so a failing statement
    // leaves neither behind.
    if (rc != SQLITE_OK) throw std::runtime_error("SQL failed: " + msg);
}

} // namespace storetest
