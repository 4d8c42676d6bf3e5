// The built mesh is kept on disk, keyed by its input, and a bad cache file is rebuilt.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "NavTestSupport.h"

using namespace gw;
using namespace gw::navtest;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The cache file: a 40-byte header (magic, version, key, data size, FNV-1a of the data), then
// the Detour tile.
constexpr std::size_t kHeader = 40;
constexpr std::size_t kHashOffset = 32;

std::uint64_t Fnv1a(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

void Rehash(Bytes& file) {
    const std::uint64_t h = Fnv1a(file.data() + kHeader, file.size() - kHeader);
    std::memcpy(file.data() + kHashOffset, &h, sizeof(h));
}

struct World {
    float obstacleX = 0;
    NavMeshBuildSettings settings;
};

/// One engine per build, as separate runs of the game would have.
struct BuildResult {
    bool ok = false;
    NavMesh::BuildSource source = NavMesh::BuildSource::None;
    std::uint64_t key = 0;
    std::filesystem::path file;
    float pathLength = 0;
};

BuildResult BuildIn(const std::filesystem::path& cacheDir, const World& world = {}) {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    nav.SetCacheDirectory(cacheDir);
    AddFloor();
    AddObstacle(world.obstacleX, 0, 4, 4);
    BuildResult r;
    r.ok = nav.Build(world.settings);
    r.source = nav.lastBuildSource();
    r.key = nav.buildKey();
    r.file = nav.CacheFileFor(r.key);
    NavMeshPath path;
    if (r.ok && nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, path)) r.pathLength = path.Length();
    return r;
}

TEST(NavMeshCache, SameInputLoadsChangedInputRebuilds) {
    const auto dir = FreshDir("navcache");
    const BuildResult first = BuildIn(dir);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.source, NavMesh::BuildSource::Built);
    ASSERT_TRUE(std::filesystem::exists(first.file));

    const BuildResult again = BuildIn(dir);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.source, NavMesh::BuildSource::Cache);
    EXPECT_EQ(again.key, first.key);
    EXPECT_FLOAT_EQ(again.pathLength, first.pathLength);  // the same mesh, not just some mesh

    World moved;
    moved.obstacleX = 3;
    const BuildResult afterMove = BuildIn(dir, moved);
    ASSERT_TRUE(afterMove.ok);
    EXPECT_EQ(afterMove.source, NavMesh::BuildSource::Built);
    EXPECT_NE(afterMove.key, first.key);

    World wider;
    wider.settings.agentRadius = 1.f;
    const BuildResult afterSettings = BuildIn(dir, wider);
    EXPECT_EQ(afterSettings.source, NavMesh::BuildSource::Built);
    EXPECT_NE(afterSettings.key, first.key);
    EXPECT_NE(afterSettings.key, afterMove.key);
    EXPECT_GT(afterSettings.pathLength, first.pathLength);

    // Each input keeps its own file: going back to the first is a hit again.
    EXPECT_EQ(BuildIn(dir).source, NavMesh::BuildSource::Cache);
}

TEST(NavMeshCache, BuildKeyFollowsGeometryAndSettings) {
    NavMeshGeometry a;
    a.AddBox({0, -0.5f, 0}, {40, 1, 40}, NavMeshSourceKind::Walkable);
    NavMeshGeometry b = a;
    const NavMeshBuildSettings s;
    EXPECT_EQ(NavMesh::ComputeBuildKey(a, s), NavMesh::ComputeBuildKey(b, s));
    b.vertices[0].x += 0.001f;
    EXPECT_NE(NavMesh::ComputeBuildKey(a, s), NavMesh::ComputeBuildKey(b, s));
    NavMeshGeometry c = a;
    c.kinds[0] = NavMeshSourceKind::Obstacle;
    EXPECT_NE(NavMesh::ComputeBuildKey(a, s), NavMesh::ComputeBuildKey(c, s));
    for (float NavMeshBuildSettings::*field :
         {&NavMeshBuildSettings::agentRadius, &NavMeshBuildSettings::agentHeight,
          &NavMeshBuildSettings::agentClimb, &NavMeshBuildSettings::agentMaxSlope,
          &NavMeshBuildSettings::cellSize, &NavMeshBuildSettings::cellHeight}) {
        NavMeshBuildSettings changed;
        changed.*field *= 1.5f;
        EXPECT_NE(NavMesh::ComputeBuildKey(a, s), NavMesh::ComputeBuildKey(a, changed));
    }
}

// However the file is damaged, the build notices, rebuilds and stores a good file again.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
};

TEST(NavMeshCache, DamagedFileIsRebuilt) {
    const std::vector<Damage> damages = {
        {"empty", [](Bytes& f) { f.clear(); }},
        {"header only", [](Bytes& f) { f.resize(kHeader); }},
        {"truncated", [](Bytes& f) { f.resize(f.size() / 2); }},
        {"one byte short", [](Bytes& f) { f.pop_back(); }},
        {"extra bytes", [](Bytes& f) { f.insert(f.end(), 16, 0); }},
        {"flipped data byte", [](Bytes& f) { f[kHeader + (f.size() - kHeader) / 2] ^= 0x5a; }},
        {"bad magic", [](Bytes& f) { f[0] = 'X'; }},
        {"text", [](Bytes& f) { f.assign({'{', '}', '\n'}); }},
        // The checksum matches but the tile inside lies about its contents: it must still be
        // refused before Detour reads it.
        {"polygon count raised",
         [](Bytes& f) {
             int count;
             std::memcpy(&count, f.data() + kHeader + 24, sizeof(count));  // dtMeshHeader::polyCount
             count += 1000;
             std::memcpy(f.data() + kHeader + 24, &count, sizeof(count));
             Rehash(f);
         }},
        {"vertex index out of range",
         [](Bytes& f) {
             // First polygon's first vertex index, just past the header and the vertices.
             int vertCount;
             std::memcpy(&vertCount, f.data() + kHeader + 28, sizeof(vertCount));
             const std::size_t headerSize = 100;  // sizeof(dtMeshHeader), already 4-aligned
             const std::size_t poly = kHeader + headerSize + 12 * vertCount;
             const unsigned short bad = 60000;
             std::memcpy(f.data() + poly + 4, &bad, sizeof(bad));
             Rehash(f);
         }},
        {"NaN vertex",
         [](Bytes& f) {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             std::memcpy(f.data() + kHeader + 100, &nan, sizeof(nan));
             Rehash(f);
         }},
    };
    const auto dir = FreshDir("navcache");
    const BuildResult good = BuildIn(dir);
    ASSERT_TRUE(good.ok);
    const Bytes original = ReadBytes(good.file);
    ASSERT_GT(original.size(), kHeader + 100);
    for (const Damage& d : damages) {
        Bytes damaged = original;
        d.apply(damaged);
        WriteBytes(good.file, damaged);
        const BuildResult r = BuildIn(dir);
        EXPECT_TRUE(r.ok) << d.what;
        EXPECT_EQ(r.source, NavMesh::BuildSource::Built) << d.what;
        EXPECT_FLOAT_EQ(r.pathLength, good.pathLength) << d.what;
        EXPECT_EQ(ReadBytes(good.file), original) << d.what << ": the good file is stored again";
        EXPECT_EQ(BuildIn(dir).source, NavMesh::BuildSource::Cache) << d.what;
    }
}

// Bytes changed anywhere in the tile, checksum fixed up: either refused, or a mesh that
// queries and agents use without reading out of bounds (run under the sanitizers).
TEST(NavMeshCache, AlteredTileNeverCrashes) {
    const auto dir = FreshDir("navcache");
    const BuildResult good = BuildIn(dir);
    ASSERT_TRUE(good.ok);
    const Bytes original = ReadBytes(good.file);
    std::uint32_t seed = 7;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        Bytes altered = original;
        for (int k = 0; k < 1 + round % 4; ++k) {
            const std::size_t at = kHeader + next() % (altered.size() - kHeader);
            altered[at] = static_cast<unsigned char>(next() >> 24);
        }
        Rehash(altered);
        WriteBytes(good.file, altered);
        Engine engine;
        NavMesh& nav = engine.Service<NavMesh>();
        nav.SetCacheDirectory(dir);
        AddFloor();
        AddObstacle(0, 0, 4, 4);
        ASSERT_TRUE(nav.Build());
        refused += nav.lastBuildSource() == NavMesh::BuildSource::Built;
        NavMeshPath path;
        NavMeshHit hit;
        nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, path);
        nav.Raycast({-10, 0, 5}, {10, 0, -5}, hit);
        nav.SamplePosition({3, 0, 3}, 2, hit);
        NavMeshAgent* agent = AddAgent({-10, 0, -10});
        agent->SetDestination({10, 0, 10});
        for (int i = 0; i < 20; ++i) engine.Step(kFrame);
        ASSERT_TRUE(Finite(agent->transform()->position()));
    }
    EXPECT_GT(refused, 0);
}

TEST(NavMeshCache, FileOfAnotherKeyIsNotUsed) {
    const auto dir = FreshDir("navcache");
    const BuildResult a = BuildIn(dir);
    World moved;
    moved.obstacleX = 5;
    const BuildResult b = BuildIn(dir, moved);
    ASSERT_NE(a.file, b.file);
    // b's mesh under a's name: the key inside does not match, so it is rebuilt.
    std::filesystem::copy_file(b.file, a.file, std::filesystem::copy_options::overwrite_existing);
    const BuildResult r = BuildIn(dir);
    EXPECT_EQ(r.source, NavMesh::BuildSource::Built);
    EXPECT_FLOAT_EQ(r.pathLength, a.pathLength);
}

TEST(NavMeshCache, UnusableCacheDirectoryStillBuilds) {
    const auto dir = FreshDir("navcache");
    // A plain file where the cache directory should be.
    std::ofstream(dir / "blocked") << "x";
    const BuildResult r = BuildIn(dir / "blocked");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.source, NavMesh::BuildSource::Built);
    // No directory at all yet: it is created.
    const BuildResult nested = BuildIn(dir / "a" / "b");
    EXPECT_TRUE(nested.ok);
    EXPECT_TRUE(std::filesystem::exists(nested.file));
}

TEST(NavMeshCache, NoDirectoryNoFiles) {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    AddFloor();
    ASSERT_TRUE(nav.Build());
    EXPECT_EQ(nav.lastBuildSource(), NavMesh::BuildSource::Built);
    EXPECT_TRUE(nav.CacheFileFor(nav.buildKey()).empty());
}

}  // namespace
