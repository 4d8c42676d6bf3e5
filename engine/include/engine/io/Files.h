#pragma once
// Whole-file reads and crash-safe writes for the game's own files.
#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

/// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or
/// the new one, never a mix: a temporary file in the same directory is written, flushed to
/// disk and renamed over the target. False (and the target untouched) on any failure.
bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes);

/// Reads a whole file. False when it is missing or unreadable; `out` is cleared then.
bool ReadFile(const std::filesystem::path& path, std::string& out);

/// Moves an unreadable file aside as `<path><suffix>` (replacing an older one) so that a
/// fresh file can be written without losing the old bytes. False when the rename failed.
bool KeepAside(const std::filesystem::path& path, std::string_view suffix = ".bad");

}  // namespace gw
