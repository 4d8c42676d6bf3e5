#pragma once
// Whole-file reads and crash-safe writes for the game's own files.
#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

/// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or
/// the new one, never a mix: a temporary file in the same directory is written, flushed to
/// disk and renamed over the target. False (and the target untouched) on any failure.
/// With `why`, a failure sets it to the reason in words ("No space left on device").
bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes,
                 std::string* why = nullptr);

/// Reads a whole file. False when it is missing or unreadable; `out` is cleared then.
bool ReadFile(const std::filesystem::path& path, std::string& out);

/// Moves an unreadable file aside as `<path>.YYYYMMDD-HHMMSS<suffix>` so that a fresh file can
/// be written without losing the old bytes. An older kept file is never replaced: a name taken
/// already gets "-2", "-3", … before the suffix. The new path, or empty when the move failed.
std::filesystem::path KeepAside(const std::filesystem::path& path,
                                std::string_view suffix = ".bad");

/// The local time as "YYYYMMDD-HHMMSS", the stamp of kept and backed-up files.
std::string FileTimeStamp();

/// Removes the temporary files that AtomicWrite left beside `path` when a process was killed
/// mid-write (".<name>.tmp-<pid>-<n>"). Those of a process still running are left alone.
/// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace gw
