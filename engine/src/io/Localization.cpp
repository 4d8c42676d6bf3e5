/*
 * Turns text keys into display strings for the chosen locale, read from JSON files below the
 * content dir's locale folder. A lookup goes through Loaded(), which reads the files again when
 * the locale or the content dir has changed since the last read. The key is first translated by
 * the key map and then searched in one named table. All calls share one static state without a
 * lock. A fault in a file becomes a warning, and loading goes on with the rest.
 */
#include "engine/io/Localization.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

namespace gw {
namespace fs = std::filesystem;

namespace {

// This folder sits beside the locale folders, so ValidLocaleName refuses its name as a locale.
constexpr const char* kKeyMapFolder = "keymap";

using Table = std::unordered_map<std::string, std::string>;

struct State {
    std::string locale = Localization::kDefaultLocale;
    bool loaded = false;
    // Holds the content dir with "locale" appended, the form Loaded() compares against.
    fs::path loadedContentDir;
    std::string loadedLocale;
    Table keyMap;
    // The transparent std::less<> lets Lookup search by string_view without building a string.
    std::map<std::string, Table, std::less<>> tables;  // table name -> entries
    std::vector<std::string> warnings;
};

State& TheState() {
    static State state;
    return state;
}

void Warn(State& s, std::string message) {
    Log("localization: " + message);
    s.warnings.push_back(std::move(message));
}

std::vector<fs::path> JsonFilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the winner of a clash stable: with a.json and
    // b.json, the text in b.json is used.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads one flat {"KEY":"text"} file into `table`, warning about keys it already holds.
void LoadFile(State& s, const fs::path& file, Table& table) {
    std::string text;
    if (!ReadFile(file, text)) {
        Warn(s, "cannot read " + file.string());
        return;
    }
    std::set<std::string> seen;  // duplicates inside one file vanish in parsing: catch them here
    std::vector<std::string> repeated;
    Json doc = Json::parse(
        text,
        [&](int depth, Json::parse_event_t event, Json& parsed) {
            // Keys of the outer object arrive at depth 1; keys of nested objects lie deeper and
            // must not count as repeats.
            if (event == Json::parse_event_t::key && depth == 1 && parsed.is_string()) {
                const auto& key = parsed.get_ref<const std::string&>();
                if (!seen.insert(key).second) repeated.push_back(key);
            }
            return true;
        },
        false);
    // Parsing runs with exceptions off, so broken text comes back as a discarded value.
    if (doc.is_discarded() || !doc.is_object()) {
        Warn(s, file.string() + " is not a JSON object of texts; skipped");
        return;
    }
    for (const auto& key : repeated)
        Warn(s, "key " + key + " is defined twice in " + file.string() + "; the last one is used");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            Warn(s, "key " + it.key() + " in " + file.string() + " is not a text; skipped");
            continue;
        }
        // try_emplace leaves an existing entry alone, so a failed insert shows that an earlier
        // file defined the key.
        auto [slot, inserted] = table.try_emplace(it.key(), it.value().get<std::string>());
        if (!inserted) {
            // A key repeated inside this file already has its own warning and gets no second one.
            if (std::find(repeated.begin(), repeated.end(), it.key()) == repeated.end())
                Warn(s, "key " + it.key() + " in " + file.string() +
                            " was already defined by an earlier file; this one is used");
            slot->second = it.value().get<std::string>();
        }
    }
}

State& Loaded() {
    State& s = TheState();
    fs::path root = Paths::ContentDir() / "locale";
    if (s.loaded && s.loadedLocale == s.locale && s.loadedContentDir == root) return s;
    // Set before anything is read, so a missing locale folder is reported once and not searched
    // for at each lookup.
    s.loaded = true;
    s.loadedLocale = s.locale;
    s.loadedContentDir = root;
    s.keyMap.clear();
    s.tables.clear();
    s.warnings.clear();

    for (const auto& file : JsonFilesIn(root / kKeyMapFolder)) LoadFile(s, file, s.keyMap);

    fs::path localeDir = root / s.locale;
    std::error_code ec;
    if (!fs::is_directory(localeDir, ec)) {
        Warn(s, "no string tables for locale " + s.locale + " in " + localeDir.string());
        return s;
    }
    // Files directly in the locale folder share the default table; a subfolder fills the table of
    // its own name, so ui/menu.json goes into "ui".
    for (const auto& file : JsonFilesIn(localeDir))
        LoadFile(s, file, s.tables[Localization::kDefaultTable]);
    for (const auto& entry : fs::directory_iterator(localeDir, ec)) {
        if (!entry.is_directory(ec)) continue;
        std::string name = entry.path().filename().string();
        for (const auto& file : JsonFilesIn(entry.path())) LoadFile(s, file, s.tables[name]);
    }
    return s;
}

// Gives null for an unknown table as well as an unknown key. The pointer leads into the table and
// dies when Loaded() next clears the tables.
const std::string* Lookup(std::string_view mappedKey, std::string_view table) {
    State& s = Loaded();
    auto t = s.tables.find(table.empty() ? std::string_view(Localization::kDefaultTable) : table);
    if (t == s.tables.end()) return nullptr;
    auto e = t->second.find(std::string(mappedKey));
    return e == t->second.end() ? nullptr : &e->second;
}

// The name becomes a folder name, so separators and dots are refused: "en-US" passes, "../x" does
// not.
bool ValidLocaleName(std::string_view name) {
    if (name.empty() || name == kKeyMapFolder) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

}  // namespace

// Maps one step only: the result is not looked up in the key map again, and a key without an entry
// stands for itself.
std::string Localization::MapKey(std::string_view key) {
    State& s = Loaded();
    auto it = s.keyMap.find(std::string(key));
    return it == s.keyMap.end() ? std::string(key) : it->second;
}

// A missing text yields the mapped key, not the one passed in; Has() tells that case from a real
// entry.
std::string Localization::Get(std::string_view key, std::string_view table) {
    std::string mapped = MapKey(key);
    if (const std::string* text = Lookup(mapped, table)) return *text;
    return mapped;
}

bool Localization::Has(std::string_view key, std::string_view table) {
    return Lookup(MapKey(key), table) != nullptr;
}

const std::string& Localization::Locale() { return TheState().locale; }

// Only stores the name; the tables are read at the next lookup. A refused name leaves the current
// locale in place.
void Localization::SetLocale(std::string_view locale) {
    State& s = TheState();
    if (!ValidLocaleName(locale)) {
        Warn(s, "refused locale name \"" + std::string(locale) + "\"; keeping " + s.locale);
        return;
    }
    s.locale = std::string(locale);
}

std::vector<std::string> Localization::AvailableLocales() {
    std::vector<std::string> locales;
    std::error_code ec;
    fs::path root = Paths::ContentDir() / "locale";
    if (!fs::is_directory(root, ec)) return locales;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory(ec) && ValidLocaleName(name)) locales.push_back(name);
    }
    std::sort(locales.begin(), locales.end());
    return locales;
}

// Loads first, so faults in the files show up even before any text was asked for.
const std::vector<std::string>& Localization::Warnings() { return Loaded().warnings; }

// Drops only the flag: the locale stays, and the files are read again at the next use.
void Localization::Reload() { TheState().loaded = false; }

}  // namespace gw
