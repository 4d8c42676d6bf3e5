/*
 * Works out where the program finds its content and where it keeps data, config and cache. The
 * three writable dirs follow the XDG variables with fallbacks under the home folder, unless
 * SetDataDir() puts them all in one folder. Each is created when asked for and remembered in one
 * static state. Content comes from the current engine's config, or else from a search that starts
 * at the executable.
 */
#include "engine/io/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace gw {
namespace fs = std::filesystem;

namespace {

struct PathState {
    // Goes up at each SetDataDir() call, even for the same folder, so code that keeps a path can
    // tell cheaply when to work it out again.
    std::uint64_t generation = 0;
    fs::path overrideDir;
    fs::path createdData, createdConfig, createdCache;  // each dir once created (or found)
};

PathState& State() {
    static PathState state;
    return state;
}

// An empty HOME counts as unset; then the password database is asked, and the working directory is
// the last resort.
fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

// $variable/gatewarden when the variable holds an absolute path, else ~/fallback/gatewarden.
fs::path XdgDir(const char* variable, const fs::path& fallback) {
    if (const char* xdg = std::getenv(variable); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "gatewarden";
    return HomeDir() / fallback / "gatewarden";
}

// The override or the default, created the first time it is asked for.
fs::path Created(fs::path dir, fs::path& created, const char* what) {
    // Comparing paths instead of keeping a flag means a changed XDG variable gets its new folder
    // created too. After a failure the old value stays, so the next call tries again; the path is
    // returned either way.
    if (created != dir) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec)
            LogError(std::string("cannot create ") + what + " dir " + dir.string() + ": " +
                     ec.message());
        else
            created = dir;
    }
    return dir;
}

}  // namespace

fs::path Paths::DefaultDataDir() {
    return XdgDir("XDG_DATA_HOME", fs::path(".local") / "share");
}
fs::path Paths::DefaultConfigDir() {
    return XdgDir("XDG_CONFIG_HOME", ".config");
}
fs::path Paths::DefaultCacheDir() {
    return XdgDir("XDG_CACHE_HOME", ".cache");
}

void Paths::SetDataDir(fs::path dir) {
    PathState& s = State();
    ++s.generation;
    // Made absolute now, so a later change of working directory does not move it. An empty path
    // removes the override.
    s.overrideDir = dir.empty() ? fs::path() : fs::absolute(dir).lexically_normal();
    s.createdData.clear();
    s.createdConfig.clear();
    s.createdCache.clear();
}

std::uint64_t Paths::Generation() {
    return State().generation;
}

bool Paths::HasOverride() {
    return !State().overrideDir.empty();
}

fs::path Paths::DataDir() {
    PathState& s = State();
    return Created(s.overrideDir.empty() ? DefaultDataDir() : s.overrideDir, s.createdData, "data");
}

fs::path Paths::ConfigDir() {
    PathState& s = State();
    return Created(s.overrideDir.empty() ? DefaultConfigDir() : s.overrideDir, s.createdConfig,
                   "config");
}

fs::path Paths::CacheDir() {
    PathState& s = State();
    return Created(s.overrideDir.empty() ? DefaultCacheDir() : s.overrideDir, s.createdCache,
                   "cache");
}

// Unlike DataDir(), tells the caller when the folder cannot be used, and proves it by writing a
// small file.
bool Paths::EnsureDataDir(std::string& error) {
    PathState& s = State();
    fs::path dir = s.overrideDir.empty() ? DefaultDataDir() : s.overrideDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create data dir " + dir.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "data dir " + dir.string() + " is not a directory";
        return false;
    }
    // Permission bits do not tell the whole story (read-only mounts, root squash): write.
    fs::path probe = dir / (".write-probe-" + std::to_string(getpid()));
    {
        // The process id in the name keeps two running programs from sharing a probe; the block
        // closes the file before it is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "probe";
        // The stream buffers these few bytes, so without the flush a write error would come only
        // after the test below.
        out.flush();
        if (!out) {
            fs::remove(probe, ec);
            error = "data dir " + dir.string() + " is not writable";
            return false;
        }
    }
    fs::remove(probe, ec);
    s.createdData = dir;
    return true;
}

fs::path Paths::ContentDir() {
    if (Engine::HasCurrent()) return Engine::Current().config().contentDir;
    return DefaultContentDir();
}

fs::path Paths::ExecutableDir() {
    std::error_code ec;
    // On Linux this link leads to the running binary. If it cannot be read, the empty result makes
    // FindContentDir skip the place beside the executable.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

fs::path Paths::DefaultContentDir() {
    // Searched once per process; later calls return the same folder.
    static const fs::path found = FindContentDir(ExecutableDir());
    return found;
}

// Set by the build for this file: the install's data dir seen from its bin dir, and the same as
// an absolute path under the prefix the build was configured for.
#ifndef GW_INSTALL_DATA_FROM_BIN
#define GW_INSTALL_DATA_FROM_BIN "../share/gatewarden"
#endif
#ifndef GW_INSTALL_DATA_DIR
#define GW_INSTALL_DATA_DIR ""
#endif

fs::path Paths::InstalledContentFromBin() {
    return GW_INSTALL_DATA_FROM_BIN;
}

// The first candidate with a "scenes" folder wins; GW_DATA_DIR is the unchecked last choice. With
// the default relative path, a program in /usr/bin looks in /usr/share/gatewarden first.
fs::path Paths::FindContentDir(const fs::path& exeDir) {
    std::vector<fs::path> candidates;
    if (!exeDir.empty())
        candidates.push_back((exeDir / InstalledContentFromBin()).lexically_normal());
    if (*GW_INSTALL_DATA_DIR) candidates.push_back(GW_INSTALL_DATA_DIR);
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        if (fs::is_directory(dir / "scenes", ec)) return dir;
    }
    return fs::path(GW_DATA_DIR);
}

fs::path Paths::ContentFile(const fs::path& relative) {
    if (relative.is_absolute()) return relative;
    return ContentDir() / relative;
}

}  // namespace gw
