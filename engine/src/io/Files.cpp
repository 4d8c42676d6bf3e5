#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace gw {
namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is durable only once the directory entry is on disk too.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicWrite(const fs::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    if (path.filename().empty()) return false;
    fs::path dir = path.parent_path();
    std::string tempName = ".";
    tempName += path.filename().string();
    tempName += ".tmp-";
    tempName += std::to_string(getpid());
    tempName += '-';
    tempName += std::to_string(counter++);
    fs::path temp = dir / tempName;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

bool ReadFile(const fs::path& path, std::string& out) {
    out.clear();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        out.clear();
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

bool KeepAside(const fs::path& path, std::string_view suffix) {
    fs::path aside = path;
    aside += std::string(suffix);
    std::error_code ec;
    fs::rename(path, aside, ec);
    return !ec;
}

}  // namespace gw
