/*
 * Turns keyed records into one JSON text and back, and moves that text to and from disk.
 * WriteSaveFile compares the file on disk with the bytes this run last wrote there and, when they
 * differ, has BackUpSave copy the old content before AtomicWrite replaces it. LoadSaveFile does
 * the reading and has KeepAside put an unreadable file aside. The written bytes and the last
 * write's status live in function statics shared by the whole run, so a write depends on the ones
 * before it.
 */
#include "game/core/SaveData.h"

#include <algorithm>
#include <map>
#include <regex>
#include <system_error>
#include <vector>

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
    // Each record goes in as a JSON string, not a nested object: {"a":1} is written with its
    // quotes escaped, the form FromText expects.
    for (const auto& [key, text] : entries) store[key] = text;
    Json root = Json::object();
    root["entries"] = std::move(store);
    return root.dump();
}

bool SaveData::FromText(std::string_view text, SaveData& out) {
    out.entries.clear();
    JsonParseResult parsed = ParseJson(text, true);
    // Both findings are only logged; whether the file is usable is settled by the checks that
    // follow.
    if (parsed.tooDeep) Log("save file: nested deeper than " + std::to_string(kMaxJsonDepth));
    if (parsed.duplicateKey)
        Log("save file: the key '" + parsed.firstDuplicate + "' appears twice");
    const Json& root = parsed.value;
    if (root.is_discarded() || !root.is_object()) return false;
    auto it = root.find("entries");
    if (it == root.end() || !it->is_object()) return false;
    for (auto e = it->begin(); e != it->end(); ++e) {
        // A usable entry is the text of one record: a JSON object, nested within the limit.
        if (!e.value().is_string()) {
            LogWarning("save file: entry '" + e.key() + "' is not text; skipped");
            continue;
        }
        const std::string& record = e.value().get_ref<const std::string&>();
        if (!ParseJsonText(record).is_object()) {
            Log("save file: entry '" + e.key() + "' is not a readable record; skipped");
            continue;
        }
        out.entries[e.key()] = record;
    }
    // The game never writes a save without its money entry: a file with nothing usable in it
    // is not a save, and must be kept aside rather than overwritten.
    return !out.entries.empty();
}

std::filesystem::path SaveFilePath() {
    return Paths::DataFile("Save.txt");
}

namespace {

namespace fs = std::filesystem;

// The bytes this run last wrote to each save file. A file on disk that holds anything else was
// not written by this run, and is backed up before it is replaced.
std::map<fs::path, std::string>& WrittenThisRun() {
    static std::map<fs::path, std::string> written;
    return written;
}

// One backup found on disk: stamp, then n, give its age, and n is 1 when the name carries no
// number.
struct Backup {
    fs::path path;
    std::string stamp;
    int n = 1;
};

std::vector<Backup> ListBackups(const fs::path& dir) {
    static const std::regex pattern(R"(Save-(\d{8}-\d{6})(?:-(\d{1,3}))?\.txt)");
    std::vector<Backup> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::smatch m;
        const std::string name = it->path().filename().string();
        if (!std::regex_match(name, m, pattern)) continue;
        out.push_back({it->path(), m[1].str(), m[2].matched ? std::stoi(m[2].str()) : 1});
    }
    // The numbers are compared as ints, so -10 sorts after -2; BackUpSave relies on the oldest
    // coming first.
    std::sort(out.begin(), out.end(), [](const Backup& a, const Backup& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n;
    });
    return out;
}

SaveWriteStatus& LastWrite() {
    static SaveWriteStatus status;
    return status;
}

// Records the failure even when the caller passed no `why`, and returns false so that callers can
// return it directly.
bool Failed(std::string* why, const std::string& reason) {
    LastWrite() = {true, reason};
    if (why) *why = reason;
    return false;
}

}  // namespace

const SaveWriteStatus& LastSaveWrite() {
    return LastWrite();
}
void ForgetLastSaveWrite() {
    LastWrite() = {};
}

// Returns where the bytes are kept, be it a new file or an existing one of the same time stamp; an
// empty path means no backup was made, and WriteSaveFile then refuses to overwrite.
std::filesystem::path BackUpSave(const std::filesystem::path& file, std::string_view bytes) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string stamp = FileTimeStamp();
    fs::path backup;
    // Backups with the same time stamp get -2, -3 and so on up to -999, the three digits
    // ListBackups can match.
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate =
            dir / ("Save-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".txt");
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            backup = candidate;
            break;
        }
        std::string held;
        if (ReadFile(candidate, held) && held == bytes) return candidate;  // kept already
    }
    if (backup.empty()) return {};
    // Room is made first, so a game killed right after the copy still leaves no more than
    // the number kept.
    std::vector<Backup> all = ListBackups(dir);
    // With k to keep and k present, only i = 0 passes, so one file goes and the new one makes k
    // again. A failed removal is ignored.
    for (std::size_t i = 0; i + kKeptBackups <= all.size(); ++i) {
        std::error_code ec;
        fs::remove(all[i].path, ec);
    }
    if (!AtomicWrite(backup, bytes)) return {};
    return backup;
}

SaveLoadOutcome LoadSaveFile(const std::filesystem::path& file, SaveData& out) {
    out.entries.clear();
    // Runs before the existence check, so leftovers are cleared even when there is no save.
    if (int stale = RemoveStaleTemporaries(file))
        Log("save: removed " + std::to_string(stale) + " temporary file(s) of an interrupted save");
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is not
    // reported as Missing.
    if (!fs::exists(fs::symlink_status(file, ec))) return SaveLoadOutcome::Missing;
    std::string text;
    if (ReadFile(file, text) && SaveData::FromText(text, out)) return SaveLoadOutcome::Loaded;
    out.entries.clear();
    LogError("save file " + file.string() + " cannot be read; starting from defaults");
    const fs::path aside = KeepAside(file, ".bad");
    if (aside.empty())
        LogError("could not keep the unreadable save file aside");
    else
        LogError("the unreadable save file is kept as " + aside.string());
    return SaveLoadOutcome::Unreadable;
}

bool WriteSaveFile(const std::filesystem::path& file, const SaveData& data, std::string* why) {
    const std::string text = data.ToText();
    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (fs::is_regular_file(status)) {
        std::string held;
        if (!ReadFile(file, held)) {
            LogError("could not read " + file.string() + " to back it up; not overwriting it");
            return Failed(why, "the old save cannot be read to back it up");
        }
        auto written = WrittenThisRun().find(file);
        // Judged by content, so a file changed by something else after our last write no longer
        // counts as ours.
        const bool ours = written != WrittenThisRun().end() && written->second == held;
        // Equal bytes need no backup, since the write would not change the content.
        if (!ours && held != text) {
            const fs::path backup = BackUpSave(file, held);
            if (backup.empty()) {
                LogError("could not back up " + file.string() + "; not overwriting it");
                return Failed(why, "no backup of the old save could be written");
            }
            Log("save: the save this run did not write is kept as " + backup.string());
        }
    }
    std::string reason;
    if (AtomicWrite(file, text, &reason)) {
        // Noted only after success: after a failed write the earlier record still stands for
        // comparison with the file.
        WrittenThisRun()[file] = text;
        LastWrite() = {};
        return true;
    }
    LogError("could not write " + file.string() + ": " + reason);
    return Failed(why, reason);
}

}  // namespace gw
