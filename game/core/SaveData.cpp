#include "game/core/SaveData.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

namespace gw {

std::string SaveData::Get(std::string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? std::string() : it->second;
}

void SaveData::Set(std::string_view key, std::string value) {
    auto it = entries.find(key);
    if (it != entries.end())
        it->second = std::move(value);
    else
        entries.emplace(std::string(key), std::move(value));
}

std::string SaveData::ToText() const {
    Json store = Json::object();
    for (const auto& [key, text] : entries) store[key] = text;
    Json root = Json::object();
    root["entries"] = std::move(store);
    return root.dump();
}

bool SaveData::FromText(std::string_view text, SaveData& out) {
    out.entries.clear();
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return false;
    auto it = root.find("entries");
    if (it == root.end() || !it->is_object()) return false;
    for (auto e = it->begin(); e != it->end(); ++e) {
        if (!e.value().is_string()) {
            LogWarning("save file: entry '" + e.key() + "' is not text; skipped");
            continue;
        }
        out.entries[e.key()] = e.value().get<std::string>();
    }
    return true;
}

std::filesystem::path SaveFilePath() {
    return Paths::DataFile("Save.txt");
}

SaveLoadOutcome LoadSaveFile(const std::filesystem::path& file, SaveData& out) {
    out.entries.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return SaveLoadOutcome::Missing;
    std::string text;
    if (ReadFile(file, text) && SaveData::FromText(text, out)) return SaveLoadOutcome::Loaded;
    LogError("save file " + file.string() + " cannot be read; starting from defaults");
    if (!KeepAside(file, ".bad")) LogError("could not keep the unreadable save file aside");
    return SaveLoadOutcome::Unreadable;
}

bool WriteSaveFile(const std::filesystem::path& file, const SaveData& data) {
    if (AtomicWrite(file, data.ToText())) return true;
    LogError("could not write " + file.string());
    return false;
}

}  // namespace gw
