#pragma once
// The player's settings: a small typed key-value store kept as one JSON file in the config dir
// ("preferences.json", a flat object: integers, floats and strings by key).
//
// The store is read from disk on first use. Sets change memory only; Save writes the whole
// store atomically (the program saves when it ends, like closing the game). A file that is
// not a JSON object starts an empty store, and the unreadable file is kept beside it as
// "preferences.json.bad". A getter whose key holds a value of another type (an int read as a
// float, a hand-edited null) returns the caller's default.
#include <string>
#include <string_view>

#include "engine/io/Json.h"

namespace gw {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    /// GetFloat held to the setting's range: a stored value outside [min, max] (a hand-edited
    /// -1 or 1e30) gives the default, with one log line naming the key.
    static float GetFloatIn(std::string_view key, float defaultValue, float min, float max);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the store if it changed since it was read or last saved. False when the write
    /// failed (the store stays unsaved and a later Save tries again).
    static bool Save();

    /// The stored value as it is kept (number or string), null when the key is absent; what
    /// automation's `query pref KEY` answers.
    static Json Value(std::string_view key);

    /// Forgets the in-memory store without saving; the next use reads the file again. For a
    /// changed data dir and for tests.
    static void Reload();
};

}  // namespace gw
