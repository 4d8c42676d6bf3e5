#pragma once
// Where the game's files live. The data dir holds what the game writes (Save.txt, the
// preferences file); the content dir holds what it ships (scenes, prefabs, ui, locale, names).
#include <filesystem>
#include <string>

namespace gw {

class Paths {
public:
    /// The data dir: the one set with SetDataDir (the --data-dir option), else
    /// $XDG_DATA_HOME/gatewarden, else ~/.local/share/gatewarden. Created on first use; when it
    /// cannot be created the path is still returned and the failure logged (EnsureDataDir
    /// tells the caller).
    static std::filesystem::path DataDir();
    /// Overrides the data dir; an empty path goes back to the default.
    static void SetDataDir(std::filesystem::path dir);
    /// The default data dir for the current environment (no override, nothing created).
    static std::filesystem::path DefaultDataDir();
    /// Creates the data dir if needed and proves it writable by writing and removing a probe
    /// file. False with a message naming the dir and the reason.
    static bool EnsureDataDir(std::string& error);
    /// A file inside the data dir.
    static std::filesystem::path DataFile(const std::string& name) { return DataDir() / name; }

    /// Root of the content: the current engine's EngineConfig::contentDir, or the built-in
    /// content dir when no engine runs.
    static std::filesystem::path ContentDir();
    /// A content path ("scenes/BootScene.json") made absolute against the content dir.
    static std::filesystem::path ContentFile(const std::filesystem::path& relative);
};

}  // namespace gw
