#pragma once
// The save store: entry key -> JSON text of the owner's record, and the file it lives in.
//
// File layout (Save.txt in the data dir): {"entries":{"<key>":"<record JSON as a string>",…}}.
// Keys are written in sorted order so that the same game state always gives the same bytes.
// The file is replaced atomically. A file that cannot be read or parsed, or holds no usable
// entry, is kept aside as Save.txt.<date>.bad (never replacing an older one) and the game starts
// from defaults. A save this run did not write itself is copied to Save-YYYYMMDD-HHMMSS.txt
// before it is replaced; the last five such backups are kept.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace gw {

struct SaveData {
    std::map<std::string, std::string, std::less<>> entries;

    /// The stored text, or the empty text when the key is absent.
    std::string Get(std::string_view key) const;
    /// Replaces the text of an existing key or adds the key.
    void Set(std::string_view key, std::string value);

    /// The whole store as the file's JSON text.
    std::string ToText() const;
    /// Parses the file's text. False (and `out` left empty) when the text is not a JSON object
    /// with one "entries" object, nests deeper than the limit, names a key twice, or holds no
    /// usable entry; entries whose value is not the text of a JSON object are skipped.
    static bool FromText(std::string_view text, SaveData& out);
};

enum class SaveLoadOutcome {
    Loaded,      // the file was read and parsed
    Missing,     // no file: defaults
    Unreadable,  // the file was there but could not be read or parsed: kept aside, defaults
};

/// Where the save lives: <data dir>/Save.txt.
std::filesystem::path SaveFilePath();

/// How many dated backups of replaced saves are kept beside the save.
inline constexpr std::size_t kKeptBackups = 5;

/// Reads and parses the save file into `out` (cleared first), after removing the temporary
/// files of saves that were killed mid-write. An unreadable or invalid file is moved aside to
/// Save.txt.<date>.bad so the next save does not destroy the player's only copy.
SaveLoadOutcome LoadSaveFile(const std::filesystem::path& file, SaveData& out);
/// Writes the store atomically. A file there that this run did not write is first copied to a
/// dated backup. False (old file untouched, `why` set to the reason) when the backup or the
/// write failed.
bool WriteSaveFile(const std::filesystem::path& file, const SaveData& data,
                   std::string* why = nullptr);
/// The outcome of the last WriteSaveFile of this process: a run that ends with `failed` set
/// could not save its last state.
struct SaveWriteStatus {
    bool failed = false;
    std::string why;  // the reason in words when failed
};
const SaveWriteStatus& LastSaveWrite();
/// Forgets the outcome (a new run in the same process starts with nothing failed).
void ForgetLastSaveWrite();

/// Copies `bytes` (the old save) to <dir>/Save-YYYYMMDD-HHMMSS.txt and removes all but the
/// newest kKeptBackups backups. The backup's path, or empty when it could not be written.
std::filesystem::path BackUpSave(const std::filesystem::path& file, std::string_view bytes);

}  // namespace gw
