/*
 * Keeps settings as one JSON object in memory, backed by a file in the config dir. Getters and
 * setters go through Loaded(), which reads the file at first use and again when its place changes.
 * Setters change only memory and mark the store dirty; Save() writes it out. A typed getter
 * returns its default when the key is missing or holds another type.
 */
#include "engine/io/Preferences.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

namespace gw {
namespace fs = std::filesystem;

namespace {

struct Store {
    bool loaded = false;
    bool dirty = false;
    fs::path file;
    Json values = Json::object();
    // What placed `file`: settings are read every frame, and working the path out allocates.
    std::uint64_t pathsGeneration = 0;
    std::string xdgConfigHome, home;
    bool hasXdgConfigHome = false, hasHome = false;
};

// An unset variable and an empty one are both stored as "", so the flag is needed to tell them
// apart.
bool SameVariable(const char* value, bool had, const std::string& was) {
    return value ? had && was == value : !had;
}

Store& TheStore() {
    static Store store;
    return store;
}

// Earlier versions kept the preferences in the data dir: take such a file along to the config
// dir the first time, so a player keeps their settings and the saved-game flag.
void MoveFromDataDir(const fs::path& file) {
    if (Paths::HasOverride()) return;  // one folder for everything: nothing to move
    std::error_code ec;
    fs::path old = Paths::DefaultDataDir() / Preferences::kFileName;
    // A file already in the config dir wins and is never replaced by the old one.
    if (fs::exists(file, ec) || !fs::is_regular_file(old, ec)) return;
    fs::rename(old, file, ec);
    if (ec) {  // another file system: copy, and remove the old one only once copied
        if (fs::copy_file(old, file, ec)) fs::remove(old, ec);
    }
    if (fs::exists(file, ec))
        Log("preferences moved from " + old.string() + " to " + file.string());
}

Store& Loaded() {
    Store& s = TheStore();
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The usual path: a few comparisons, with no path built and no file touched.
    if (s.loaded && s.pathsGeneration == Paths::Generation() &&
        SameVariable(xdg, s.hasXdgConfigHome, s.xdgConfigHome) &&
        SameVariable(home, s.hasHome, s.home))
        return s;
    // ConfigDir() also creates the folder, which the move below needs as its target.
    fs::path file = Paths::ConfigDir() / Preferences::kFileName;
    const auto placed = [&](Store& store) {
        store.pathsGeneration = Paths::Generation();
        store.hasXdgConfigHome = xdg != nullptr;
        store.xdgConfigHome = xdg ? xdg : "";
        store.hasHome = home != nullptr;
        store.home = home ? home : "";
    };
    // The config dir may change between runs in one process (tests, --data-dir): follow it.
    if (s.loaded && s.file == file) {
        // The variables changed but lead to the same file, as when HOME changes while an absolute
        // XDG_CONFIG_HOME decides. Unsaved values stay, and the new variables are recorded so the
        // quick test passes next time.
        placed(s);
        return s;
    }
    // A new place starts from a fresh store: changes not yet saved for the old file are gone, so
    // Save() must come before the move.
    s = Store{};
    s.loaded = true;
    s.file = file;
    placed(s);
    // Must run before ReadFile, so that a file just moved is read by this same load.
    MoveFromDataDir(file);
    RemoveStaleTemporaries(file);
    std::string text;
    if (!ReadFile(file, text)) return s;  // no file yet: an empty store
    JsonParseResult parsed = ParseJson(text);
    // Any root but an object is refused as well, since Put() indexes the values by key.
    if (!parsed.ok() || !parsed.value.is_object()) {
        LogError("preferences file " + file.string() + " is unreadable" +
                 (parsed.tooDeep ? " (nested too deeply)" : "") + "; starting empty");
        // The next Save() writes to this path, so the unreadable content is first kept under
        // another name.
        const fs::path aside = KeepAside(file);
        if (aside.empty())
            LogError("could not keep the unreadable preferences file aside");
        else
            LogError("the unreadable preferences file is kept as " + aside.string());
        return s;
    }
    Json& values = parsed.value;
    s.values = std::move(values);
    return s;
}

// The pointer leads into the store; use it before the next change or reload.
const Json* Find(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);  // looked up as it is: settings are read every frame
    return it == s.values.end() ? nullptr : &*it;
}

void Put(std::string_view key, Json value) {
    Store& s = Loaded();
    Json& slot = s.values[std::string(key)];
    // JSON compares 1 and 1.0 as equal, so the type is tested too: SetFloat over a stored integer
    // must replace it, or GetFloat would refuse the value.
    if (slot == value && slot.type() == value.type()) return;
    slot = std::move(value);
    s.dirty = true;
}

}  // namespace

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, Json(value));
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const Json* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    // The parser stores whole numbers without a minus sign as unsigned, so they need their own
    // range test: 3000000000 is above 2147483647 and gives the default.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? defaultValue
                   : static_cast<int>(u);
    }
    auto i = v->get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(i);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // A double holds every finite float exactly, so GetFloat gets the same value back.
    Put(key, Json(static_cast<double>(value)));
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const Json* v = Find(key);
    // Whole numbers are refused: a hand-written 1 gives the default, 1.0 is accepted.
    if (!v || !v->is_number_float()) return defaultValue;
    double d = v->get<double>();
    // Tested before the cast, because converting a double such as 1e300 to float is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(d);
}

// The default takes the same test when the key is missing: one outside the range is still
// returned, but with the warning.
float Preferences::GetFloatIn(std::string_view key, float defaultValue, float min, float max) {
    const float v = GetFloat(key, defaultValue);
    if (v >= min && v <= max) return v;
    LogWarning("preference '" + std::string(key) + "' is outside " + std::to_string(min) + ".." +
               std::to_string(max) + "; its default is used");
    return defaultValue;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, Json(std::string(value)));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const Json* v = Find(key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

bool Preferences::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}

void Preferences::DeleteAll() {
    Store& s = Loaded();
    if (!s.values.empty()) s.dirty = true;
    s.values = Json::object();
}

// Does nothing when no value changed. After a failed write the store stays dirty, so a later call
// tries again.
bool Preferences::Save() {
    Store& s = Loaded();
    if (!s.dirty) return true;
    if (!AtomicWrite(s.file, s.values.dump(2) + "\n")) {
        LogError("could not write preferences to " + s.file.string());
        return false;
    }
    s.dirty = false;
    return true;
}

// Returns a copy; a missing key and a stored null look alike here, and HasKey() tells them apart.
Json Preferences::Value(std::string_view key) {
    const Json* v = Find(key);
    return v ? *v : Json(nullptr);
}

// Forgets changes not yet saved; the file is read again at the next use.
void Preferences::Reload() {
    TheStore() = Store{};
}

}  // namespace gw
