#pragma once
// Built Detour mesh data on disk, keyed by a hash of what it was built from. A file that is
// missing, truncated, corrupt or for another key reads as "not cached", never as a mesh.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gw::nav {

/// 64-bit FNV-1a, fed piecewise.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size);
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof(T));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

/// Writes atomically (temporary file, then rename). False on any I/O error.
bool WriteCacheFile(const std::filesystem::path& file, std::uint64_t key,
                    const std::vector<unsigned char>& meshData, std::string& error);

/// The mesh data of `file` when it holds an intact mesh for `key`; empty otherwise, with the
/// reason in `error` (empty when the file simply does not exist).
std::vector<unsigned char> ReadCacheFile(const std::filesystem::path& file, std::uint64_t key,
                                         std::string& error);

/// Checks that Detour tile data is self-consistent (sizes, counts and every index in range),
/// so that handing it to Detour cannot read outside it.
bool ValidateMeshData(const unsigned char* data, std::size_t size);

}  // namespace gw::nav
