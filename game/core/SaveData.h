#pragma once
// The save store: entry key -> JSON text of the owner's record, and the file it lives in.
//
// File layout (Save.txt in the data dir): {"entries":{"<key>":"<record JSON as a string>",…}}.
// Keys are written in sorted order so that the same game state always gives the same bytes.
// The file is replaced atomically; a file that cannot be read or parsed is kept aside as
// Save.txt.bad and the game starts from defaults.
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
    /// with an "entries" object; entries whose value is not a string are skipped.
    static bool FromText(std::string_view text, SaveData& out);
};

enum class SaveLoadOutcome {
    Loaded,      // the file was read and parsed
    Missing,     // no file: defaults
    Unreadable,  // the file was there but could not be read or parsed: kept aside, defaults
};

/// Where the save lives: <data dir>/Save.txt.
std::filesystem::path SaveFilePath();

/// Reads and parses the save file into `out` (cleared first). An unreadable or invalid file is
/// moved aside to Save.txt.bad so the next save does not destroy the player's only copy.
SaveLoadOutcome LoadSaveFile(const std::filesystem::path& file, SaveData& out);
/// Writes the store atomically. False (old file untouched) when the write failed.
bool WriteSaveFile(const std::filesystem::path& file, const SaveData& data);

}  // namespace gw
