#pragma once
// Helpers for store tests that need a file the store can't write: read-only files and folders (the immutable
// flag when running as root, whom permissions don't stop), a tiny disk that fills up, and raw rows.
#include <filesystem>
#include <string>

namespace storetest {

/// Makes a file or folder read-only (or writable again). False when this machine can't.
bool setReadOnly(const std::filesystem::path& p, bool on);
/// Mounts a small tmpfs at `dir`. False when not permitted.
bool mountTinyDisk(const std::filesystem::path& dir, int kilobytes);
void unmount(const std::filesystem::path& dir);
/// Writes `filler` until the disk holding it is full.
void fillDisk(const std::filesystem::path& filler);
/// Runs SQL on the file through a connection of its own.
void execSql(const std::string& file, const std::string& sql);

} // namespace storetest
