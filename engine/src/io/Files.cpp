/*
 * Writes, reads and sets aside files so that a crash or a name clash does not cost existing data.
 * AtomicWrite fills a hidden temporary beside the target, syncs it and renames it over the target,
 * so readers see either the old or the new content. RemoveStaleTemporaries later clears
 * temporaries left by writers that died, recognising them by the name AtomicWrite builds.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
        // write may take fewer bytes than asked for, so the loop goes on from where it stopped. An
        // interrupted call is simply repeated.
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

bool AtomicWrite(const fs::path& path, std::string_view bytes, std::string* why) {
    // Together with the process id this keeps the temporary names of parallel writers apart,
    // including threads in one process.
    static std::atomic<unsigned> counter{0};
    if (path.filename().empty()) {
        if (why) *why = "no file name";
        return false;
    }
    fs::path dir = path.parent_path();
    std::string tempName = ".";
    tempName += path.filename().string();
    tempName += ".tmp-";
    tempName += std::to_string(getpid());
    tempName += '-';
    tempName += std::to_string(counter++);
    // The temporary lies in the target's own directory because rename cannot cross filesystems.
    fs::path temp = dir / tempName;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    int err = 0;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is saved at once, since close and unlink below may change it.
    if (!ok) err = errno;
    // The descriptor is closed even after a failure, but a close error counts only if nothing
    // failed earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (why) *why = std::strerror(err != 0 ? err : EIO);
        return false;
    }
    SyncDirectory(dir);
    return true;
}

bool ReadFile(const fs::path& path, std::string& out) {
    out.clear();
    std::error_code ec;
    // Directories and devices are refused, as opening or reading them could succeed oddly or
    // block.
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on buffer, not on in, so it still reads as success with
    // empty text.
    if (in.bad()) {
        out.clear();
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

std::string FileTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

fs::path KeepAside(const fs::path& path, std::string_view suffix) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symlink also counts as present.
    if (!fs::exists(fs::symlink_status(path, ec))) return {};
    const std::string stem = path.filename().string() + "." + FileTimeStamp();
    for (int n = 1; n < 1000; ++n) {
        fs::path aside =
            path.parent_path() /
            (stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + std::string(suffix));
        // link() refuses an existing name, so an older kept file is never replaced; a
        // directory or a file on a filesystem without links falls back to a checked rename.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            // The file has both names for a moment. If the old one cannot be removed, the new one
            // is taken back and the file stays where it was.
            if (::unlink(path.c_str()) == 0) return aside;
            ::unlink(aside.c_str());
            return {};
        }
        // The name is taken, so the next try adds "-2", "-3" and so on before the suffix.
        if (errno == EEXIST) continue;
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        return ec ? fs::path() : aside;
    }
    return {};
}

int RemoveStaleTemporaries(const fs::path& path) {
    // Must match the name pattern built in AtomicWrite.
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // ".<name>.tmp-<pid>-<n>": a writer that still runs may be about to rename it.
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 only tests whether the process exists, and EPERM means it does but belongs to
        // another user. This process's own leftovers are removed as well, so no AtomicWrite to the
        // same path may be running in it.
        if (pid > 0 && pid != ::getpid() &&
            (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
            continue;
        std::error_code rm;
        if (it->is_regular_file(rm) && fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

}  // namespace gw
