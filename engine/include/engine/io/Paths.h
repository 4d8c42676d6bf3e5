#pragma once
// Where the game's files live. What the game writes goes to three dirs, as the XDG base
// directory layout asks: the data dir (Save.txt, screenshots), the config dir (the preferences
// file) and the cache dir (the navigation cache, rebuilt when missing). The --data-dir option
// puts all three in one folder. The content dir holds what the game ships (scenes, prefabs,
// ui, locale, names, icons).
#include <cstdint>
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
    /// The config dir: the SetDataDir override, else $XDG_CONFIG_HOME/gatewarden, else
    /// ~/.config/gatewarden. Created on first use, like the data dir.
    static std::filesystem::path ConfigDir();
    /// The cache dir: the SetDataDir override, else $XDG_CACHE_HOME/gatewarden, else
    /// ~/.cache/gatewarden. Created on first use, like the data dir.
    static std::filesystem::path CacheDir();
    /// Overrides the data, config and cache dirs with one folder; an empty path goes back to
    /// the defaults.
    static void SetDataDir(std::filesystem::path dir);
    /// True while SetDataDir holds a folder.
    static bool HasOverride();
    /// Counts the calls of SetDataDir: whoever keeps a path worked out from these dirs works it
    /// out again when this changes (or the environment that places them does).
    static std::uint64_t Generation();
    /// The default dirs for the current environment (no override, nothing created). A
    /// relative XDG variable is ignored, as the XDG layout asks.
    static std::filesystem::path DefaultDataDir();
    static std::filesystem::path DefaultConfigDir();
    static std::filesystem::path DefaultCacheDir();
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

    /// The content this program ships with: FindContentDir from the running executable's dir.
    static std::filesystem::path DefaultContentDir();
    /// The first of these that holds content (a scenes/ folder): the installed data beside the
    /// executable (`exeDir`/../share/gatewarden, or wherever the GW_DATA_DIR build setting put
    /// it relative to the bin dir, so a copied or moved install keeps working), the install's
    /// absolute data dir, and the source tree's data/ (a build that was never installed).
    static std::filesystem::path FindContentDir(const std::filesystem::path& exeDir);
    /// Where the build put the installed content, seen from the installed bin dir
    /// ("../share/gatewarden" unless a packager chose otherwise).
    static std::filesystem::path InstalledContentFromBin();
    /// The directory of the running executable (empty when it cannot be told).
    static std::filesystem::path ExecutableDir();
};

}  // namespace gw
