/*
 * Stores Detour tile data behind a fixed 40-byte header and hands it back only after a chain of
 * checks. WriteCacheFile fills the header with the caller's key and a hash of the payload, writes
 * both to a temporary file and renames it into place. ReadCacheFile runs the cheap tests first
 * (size, magic, version, key, length), then the checksum, then ValidateMeshData. The checksum
 * catches damaged bytes, while the validation catches counts and indices that do not fit together.
 */
#include "NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace gw::nav {

// Continues from the stored hash, so feeding "ab" and then "c" gives the same value as "abc";
// boundaries between pieces leave no trace, and a zero size changes nothing.
void Hasher::Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = hash_;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    hash_ = h;
}

namespace {

constexpr char kMagic[8] = {'G', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::uint64_t kMaxDataSize = 512ull << 20;

struct FileHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t reserved;
    std::uint64_t key;
    std::uint64_t dataSize;
    std::uint64_t dataHash;
};
// The struct goes to disk as raw memory, so padding would change the format: 8 + 4 + 4 + 8 + 8 + 8
// = 40.
static_assert(sizeof(FileHeader) == 40);

std::uint64_t HashData(const unsigned char* data, std::size_t size) {
    Hasher h;
    h.Bytes(data, size);
    return h.value();
}

// Rounds up to a multiple of four, as Detour lays out its sections: 5 gives 8, 8 stays 8.
std::uint64_t Align4(std::uint64_t v) { return (v + 3) & ~std::uint64_t(3); }

// The caller sizes the vector beforehand and vouches for that many bytes at from; the empty test
// keeps a null data() away from memcpy.
template <class T>
void CopyOut(std::vector<T>& out, const unsigned char* from) {
    if (!out.empty()) std::memcpy(out.data(), from, out.size() * sizeof(T));
}

bool FiniteFloats(const float* f, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i)
        if (!std::isfinite(f[i])) return false;
    return true;
}

}  // namespace

bool WriteCacheFile(const std::filesystem::path& file, std::uint64_t key,
                    const std::vector<unsigned char>& meshData, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.version = kFormatVersion;
    header.key = key;
    header.dataSize = meshData.size();
    header.dataHash = HashData(meshData.data(), meshData.size());

    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(meshData.data()),
                  static_cast<std::streamsize>(meshData.size()));
        // Flushing brings out errors of buffered writes while the old file is still untouched.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::vector<unsigned char> ReadCacheFile(const std::filesystem::path& file, std::uint64_t key,
                                         std::string& error) {
    error.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    const auto fileSize = std::filesystem::file_size(file, ec);
    // The order matters: the subtraction would wrap for a file shorter than the header, so that
    // case is refused first.
    if (ec || fileSize < sizeof(FileHeader) || fileSize - sizeof(FileHeader) > kMaxDataSize) {
        error = "wrong size";
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    FileHeader header{};
    in.read(reinterpret_cast<char*>(&header), sizeof(header));
    if (!in || std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0) {
        error = "not a navigation mesh cache";
        return {};
    }
    if (header.version != kFormatVersion) {
        error = "old format";
        return {};
    }
    if (header.key != key) {
        error = "built from other input";
        return {};
    }
    // Tying the stored length to the real one keeps the allocation below within the size limit
    // checked above.
    if (header.dataSize != fileSize - sizeof(FileHeader)) {
        error = "truncated";
        return {};
    }
    std::vector<unsigned char> data(header.dataSize);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!in) {
        error = "unreadable";
        return {};
    }
    if (HashData(data.data(), data.size()) != header.dataHash) {
        error = "checksum mismatch";
        return {};
    }
    if (!ValidateMeshData(data.data(), data.size())) {
        error = "inconsistent mesh data";
        return {};
    }
    return data;
}

// Works out the tile's layout from the header counts, compares it with size, then copies the
// sections out and checks indices against those counts.
bool ValidateMeshData(const unsigned char* data, std::size_t size) {
    if (!data || size < sizeof(dtMeshHeader)) return false;
    // The data is a byte buffer; copy the header out rather than assume its alignment.
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    constexpr int kMaxCount = 1 << 24;
    // A negative count would become a huge unsigned size below; the upper bound of 16777216 keeps
    // the 64-bit products and their sum from overflowing.
    for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount,
                      h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0 || count > kMaxCount) return false;
    // Only plain single tiles are written here: no off-mesh links, one detail mesh per polygon.
    if (h.polyCount == 0 || h.maxLinkCount == 0 || h.offMeshConCount != 0 ||
        h.detailMeshCount != h.polyCount || h.offMeshBase != h.polyCount)
        return false;
    if (!FiniteFloats(h.bmin, 3) || !FiniteFloats(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) ||
        !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb))
        return false;

    const std::uint64_t headerSize = Align4(sizeof(dtMeshHeader));
    const std::uint64_t vertsSize = Align4(sizeof(float) * 3ull * h.vertCount);
    const std::uint64_t polysSize = Align4(sizeof(dtPoly) * std::uint64_t(h.polyCount));
    const std::uint64_t linksSize = Align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount));
    const std::uint64_t detailMeshesSize =
        Align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount));
    const std::uint64_t detailVertsSize = Align4(sizeof(float) * 3ull * h.detailVertCount);
    const std::uint64_t detailTrisSize = Align4(4ull * h.detailTriCount);
    const std::uint64_t bvTreeSize = Align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount));
    const std::uint64_t total = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize +
                                detailVertsSize + detailTrisSize + bvTreeSize;
    // Exact equality puts the sections inside the buffer, so the pointer steps and vector sizes
    // below need no checks of their own.
    if (total != size) return false;

    // Copies keep every read aligned; tiles are small enough for that to be cheap.
    const unsigned char* p = data + headerSize;
    std::vector<float> verts(3ull * h.vertCount);
    CopyOut(verts, p);
    p += vertsSize;
    std::vector<dtPoly> polys(h.polyCount);
    CopyOut(polys, p);
    // Links are skipped over, since Detour fills that section itself when the tile is added.
    p += polysSize + linksSize;
    std::vector<dtPolyDetail> details(h.detailMeshCount);
    CopyOut(details, p);
    p += detailMeshesSize;
    std::vector<float> detailVerts(3ull * h.detailVertCount);
    CopyOut(detailVerts, p);
    p += detailVertsSize;
    const unsigned char* detailTris = p;
    p += detailTrisSize;
    std::vector<dtBVNode> nodes(h.bvNodeCount);
    CopyOut(nodes, p);

    if (!FiniteFloats(verts.data(), verts.size()) ||
        !FiniteFloats(detailVerts.data(), detailVerts.size()))
        return false;

    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND) return false;
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return false;
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return false;
            const unsigned short nei = poly.neis[j];
            // Neighbours are stored one-based, with 0 for none: given 10 polygons, 10 means
            // polygon 9 and 11 is refused. Values flagged DT_EXT_LINK mark a tile border instead.
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
        }
        const dtPolyDetail& d = details[i];
        // Widened first, because a 32-bit vertBase near its maximum could wrap and pass.
        if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount)) return false;
        if (std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount)) return false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = detailTris + 4ull * (d.triBase + t);
            // Indices below poly.vertCount name the polygon's own corners and the rest its extra
            // detail vertices: 5 corners plus 2 extras allow 0 to 6.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount) return false;
        }
    }
    // A negative i is an escape offset over a subtree, not a polygon index, so it passes here.
    for (const dtBVNode& node : nodes)
        if (node.i >= h.polyCount) return false;
    return true;
}

}  // namespace gw::nav
