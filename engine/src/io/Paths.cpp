#include "engine/io/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace gw {
namespace fs = std::filesystem;

namespace {

struct PathState {
    fs::path overrideDir;
    fs::path createdDir;  // the dir DataDir() last created (or found), to create it once
};

PathState& State() {
    static PathState state;
    return state;
}

fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

}  // namespace

fs::path Paths::DefaultDataDir() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "gatewarden";
    return HomeDir() / ".local" / "share" / "gatewarden";
}

void Paths::SetDataDir(fs::path dir) {
    PathState& s = State();
    s.overrideDir = dir.empty() ? fs::path() : fs::absolute(dir).lexically_normal();
    s.createdDir.clear();
}

fs::path Paths::DataDir() {
    PathState& s = State();
    fs::path dir = s.overrideDir.empty() ? DefaultDataDir() : s.overrideDir;
    if (s.createdDir != dir) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec)
            LogError("cannot create data dir " + dir.string() + ": " + ec.message());
        else
            s.createdDir = dir;
    }
    return dir;
}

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
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "probe";
        out.flush();
        if (!out) {
            fs::remove(probe, ec);
            error = "data dir " + dir.string() + " is not writable";
            return false;
        }
    }
    fs::remove(probe, ec);
    s.createdDir = dir;
    return true;
}

fs::path Paths::ContentDir() {
    if (Engine::HasCurrent()) return Engine::Current().config().contentDir;
    return fs::path(GW_DATA_DIR);
}

fs::path Paths::ContentFile(const fs::path& relative) {
    if (relative.is_absolute()) return relative;
    return ContentDir() / relative;
}

}  // namespace gw
