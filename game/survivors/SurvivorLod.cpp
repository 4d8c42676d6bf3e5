#include "game/survivors/SurvivorLod.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/survivors/Survivor.h"

namespace gw {

GW_REGISTER_COMPONENT(SurvivorLod);
GW_REGISTER_COMPONENT(SurvivorCrowd);

namespace {

// Far bodies' vertices closer than this are joined.
constexpr float kFarWeld = 0.035f;
// The grid of a crowd patch's shadow stand-in.
constexpr float kShadowCell = 0.25f;

/// The colour a vertex shows under one material: tint, eyeball tint and picture.
Color Shade(const Material& m, const Color& vertex, const Vector2& uv) {
    Color c = m.GetColor("_BaseColor");
    const Color eye = m.GetColor("_EyeBallColor");
    c = {c.r * eye.r * vertex.r, c.g * eye.g * vertex.g, c.b * eye.b * vertex.b, 1.f};
    if (const TextureSlot* slot = m.GetTextureSlot("_BaseMap"); slot && slot->texture) {
        const Vector2 at = uv * slot->scale + slot->offset;
        const Color t = slot->texture->GetPixelBilinear(at.x, at.y);
        c = {c.r * t.r, c.g * t.g, c.b * t.b, 1.f};
    }
    return c;
}

}  // namespace

void SurvivorLod::Visit(FieldVisitor& v) {
    GW_FIELD(v, farDistance);
    GW_FIELD(v, shadowDistance);
    GW_FIELD(v, refreshTime);
    GW_FIELD(v, maxDetailed);
    GW_FIELD(v, clusterPerMetre);
    GW_FIELD(v, shadowClusterSize);
    GW_FIELD(v, farWeldPerMetre);
}

bool SurvivorLod::MayMerge() const {
    if (const Survivor* s = GetComponent<Survivor>())
        if (s->isInitializing || !(s->isSpawned || s->isRestored)) return false;
    // A portrait being taken needs the real face.
    std::vector<Camera*> cameras;
    gameObject()->GetComponentsInChildren(cameras, false);
    return cameras.empty();
}

void SurvivorLod::SetFarMesh(const Mesh& detailed, std::shared_ptr<Mesh> far) {
    farMeshes_[&detailed] = std::move(far);
}

std::shared_ptr<Mesh> SurvivorLod::FarMeshOf(const Mesh* detailed) {
    const auto it = farMeshes_.find(detailed);
    return it == farMeshes_.end() ? nullptr : it->second;
}

void SurvivorLod::Awake() {
    all_.push_back(this);
}

void SurvivorLod::LateUpdate() {
    if (!Renderer::Get().hasDevice()) return;  // nothing is drawn: nothing to save
    const Camera* cam = Camera::main();
    const bool allowed = cam && MayMerge();
    const float d =
        allowed ? glm::distance(cam->transform()->position(), transform()->position()) : 1e6f;
    distance_ = d;
    if (!allowed) {
        // Being built or photographed: the pieces as they are, with their own shadows.
        if (merged_ || mergedRenderer_.Get()) Split(true);
        return;
    }
    // Half a metre of slack each way, so a body on the line does not flicker.
    bool far = d > farDistance + (merged_ ? -0.5f : 0.5f);
    if (!far) {
        // Only the nearest few of a crowd keep their pieces: a merged body comes back in
        // pieces among the nearest maxDetailed, and one in pieces merges once it is past the
        // next one, so the body on the edge stays as it is rather than switching each frame.
        int nearer = 0;
        for (const SurvivorLod* other : all_)
            if (other != this && other->distance_ < d) ++nearer;
        far = nearer >= maxDetailed + (merged_ ? 0 : 1);
    }
    const bool shadow = d < shadowDistance;
    const bool moved = glm::distance(transform()->position(), positionAtMerge_) > 0.02f;
    const float age = Time::time() - mergedAt_;
    // Near, the merged mesh stays as the shadow's stand-in and the pieces cast none.
    const bool stale =
        !mergedRenderer_.Get() || far != merged_ || age >= refreshTime * (moved ? 1.f : 4.f);
    if ((far || shadow) && stale) Rebuild(far);
    if (far) SurvivorCrowd::Get();
    if (MeshRenderer* r = mergedRenderer_.Get()) {
        // Taken into a crowd's patch, the patch draws it (and its shadow).
        r->SetEnabled(!(far && IsBatched()) && (far || shadow));
        r->shadowOnly = !far;
        r->castShadows = shadow;
    }
    if (!far && merged_) Split(false);
}

void SurvivorLod::Rebuild(bool far) {
    // The pieces: what is shown now, and what this hid before and is still meant to show.
    std::vector<MeshRenderer*> all;
    gameObject()->GetComponentsInChildren(all, false);
    std::vector<MeshRenderer*> pieces;
    MeshRenderer* mergedRenderer = mergedRenderer_.Get();
    for (MeshRenderer* r : all) {
        if (r == mergedRenderer || !r->mesh) continue;
        const bool hiddenByUs =
            std::any_of(hidden_.begin(), hidden_.end(),
                        [r](const Ref<MeshRenderer>& h) { return h.Get() == r; });
        if (!r->enabled() && !hiddenByUs) continue;
        if (r->dissolve >= 0.5f) continue;
        pieces.push_back(r);
    }
    // Small face pieces are hidden while merged and left out of the merge.
    std::vector<MeshRenderer*> merge;
    for (MeshRenderer* r : pieces) {
        const bool detail =
            std::any_of(detailPieces.begin(), detailPieces.end(),
                        [r](const Ref<GameObject>& g) { return g.Get() == r->gameObject(); });
        if (!detail) merge.push_back(r);
        // The stand-in casts the body's shadow from now on.
        r->castShadows = false;
    }
    // The coarse pieces are already few triangles: far, only layers lying on one another
    // (skin under a shirt) are joined, in a weld that grows with the distance (a few pixels
    // across). The shadow's stand-in needs no detail.
    const float cell = far ? std::max(kFarWeld, distance_ * farWeldPerMetre)
                           : std::max(shadowClusterSize, distance_ * clusterPerMetre);
    auto mesh = BuildMerged(merge, cell, far);
    if (!mergedRenderer) {
        GameObject* go = CreateObject("MergedBody", transform());
        go->layer = gameObject()->layer;
        mergedRenderer = go->AddComponent<MeshRenderer>();
        mergedRenderer->SetMaterials({Material::Colored(Color::White(), shaders::kSimpleLit)});
        mergedRenderer_ = Ref<MeshRenderer>(mergedRenderer);
    }
    mergedRenderer->mesh = std::move(mesh);
    if (far) {
        for (MeshRenderer* r : pieces)
            if (r->enabled()) {
                r->SetEnabled(false);
                hidden_.push_back(Ref<MeshRenderer>(r));
            }
        merged_ = true;
        ++mergeVersion_;
    }
    mergedAt_ = Time::time();
    positionAtMerge_ = transform()->position();
}

void SurvivorLod::Split(bool ownShadows) {
    for (const Ref<MeshRenderer>& h : hidden_)
        if (MeshRenderer* r = h.Get()) r->SetEnabled(true);
    hidden_.clear();
    merged_ = false;
    batchedVersion_ = -1;
    if (!ownShadows) return;
    if (MeshRenderer* r = mergedRenderer_.Get()) r->SetEnabled(false);
    std::vector<MeshRenderer*> all;
    gameObject()->GetComponentsInChildren(all, false);
    for (MeshRenderer* r : all) {
        const bool detail =
            std::any_of(detailPieces.begin(), detailPieces.end(),
                        [r](const Ref<GameObject>& g) { return g.Get() == r->gameObject(); });
        if (r != mergedRenderer_.Get()) r->castShadows = !detail;
    }
}

void SurvivorLod::OnDestroy() {
    hidden_.clear();
    all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
}

std::shared_ptr<Mesh> SurvivorLod::BuildMerged(const std::vector<MeshRenderer*>& pieces, float cell,
                                               bool far) const {
    const Matrix4 toLocal = transform()->worldToLocalMatrix();
    MeshBuilder builder;
    for (MeshRenderer* r : pieces) {
        std::shared_ptr<Mesh> drawn;
        // Far away: the coarse copy, with the piece's own blend (fatness).
        if (std::shared_ptr<Mesh> coarse = far ? FarMeshOf(r->mesh.get()) : nullptr) {
            std::vector<float> weights(static_cast<std::size_t>(coarse->blendShapeCount()));
            bool any = false;
            for (std::size_t i = 0; i < weights.size(); ++i) {
                weights[i] = r->GetBlendShapeWeight(static_cast<int>(i));
                any |= weights[i] != 0.f;
            }
            drawn = any ? coarse->Blended(weights) : coarse;
        } else {
            drawn = r->DrawnMesh();
        }
        if (!drawn || drawn->vertexCount() == 0) continue;
        // Bake each sub-mesh's material into the vertices it draws.
        std::vector<Color> colours(drawn->vertexCount(), Color::White());
        const std::vector<Color>& own = drawn->colors();
        const std::vector<Vector2>& uv = drawn->uv();
        const auto& indices = drawn->indices();
        const auto& materials = r->sharedMaterials;
        for (int sub = drawn->subMeshCount() - 1; sub >= 0; --sub) {
            if (materials.empty()) break;
            const Material& m = *materials[std::min<std::size_t>(sub, materials.size() - 1)];
            const SubMesh range = drawn->GetSubMesh(sub);
            for (int i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
                const std::uint32_t v = indices[i];
                colours[v] = Shade(m, v < own.size() ? own[v] : Color::White(),
                                   v < uv.size() ? uv[v] : Vector2(0));
            }
        }
        auto baked = drawn->Clone();
        baked->SetColors(std::move(colours));
        builder.Add(*baked, toLocal * r->transform()->localToWorldMatrix());
    }
    return Simplified(*builder.Build("MergedBody"), cell);
}

std::shared_ptr<Mesh> SurvivorLod::Simplified(const Mesh& mesh, float cell) {
    // Vertex clustering: every vertex in one cube of the grid becomes one, at their mean
    // position and colour; triangles that collapse are dropped. Far away, a cube a few
    // centimetres wide is a pixel or two.
    struct Cluster {
        Vector3 position{0.f};
        Color colour{0, 0, 0, 0};
        int count = 0;
        std::uint32_t index = 0;
    };
    std::unordered_map<long long, Cluster> clusters;
    const auto& v = mesh.vertices();
    const auto& c = mesh.colors();
    std::vector<long long> keyOf(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto q = [cell](float x) {
            return static_cast<long long>(std::floor(x / cell)) + 4096;
        };
        const long long key = (q(v[i].x) << 26) | (q(v[i].y) << 13) | q(v[i].z);
        keyOf[i] = key;
        Cluster& k = clusters[key];
        k.position += v[i];
        const Color col = i < c.size() ? c[i] : Color::White();
        k.colour = {k.colour.r + col.r, k.colour.g + col.g, k.colour.b + col.b, 1.f};
        ++k.count;
    }
    std::vector<Vector3> positions;
    std::vector<Color> colours;
    positions.reserve(clusters.size());
    for (auto& [key, k] : clusters) {
        k.index = static_cast<std::uint32_t>(positions.size());
        const float n = static_cast<float>(k.count);
        positions.push_back(k.position / n);
        colours.push_back({k.colour.r / n, k.colour.g / n, k.colour.b / n, 1.f});
    }
    std::vector<std::uint32_t> indices;
    // Layers that fall into the same cubes (skin under a shirt under a vest) give the same
    // triangle several times: it is kept once.
    std::unordered_set<std::uint64_t> seen;
    const auto& source = mesh.indices();
    for (std::size_t t = 0; t + 2 < source.size(); t += 3) {
        const std::uint32_t a = clusters[keyOf[source[t]]].index;
        const std::uint32_t b = clusters[keyOf[source[t + 1]]].index;
        const std::uint32_t d = clusters[keyOf[source[t + 2]]].index;
        if (a == b || b == d || a == d) continue;
        std::uint32_t k[3] = {a, b, d};
        std::sort(k, k + 3);
        const std::uint64_t key = (std::uint64_t(k[0]) << 42) | (std::uint64_t(k[1]) << 21) | k[2];
        if (!seen.insert(key).second) continue;
        indices.insert(indices.end(), {a, b, d});
    }
    auto out = std::make_shared<Mesh>();
    out->name = "MergedBody";
    out->SetVertices(std::move(positions));
    out->SetColors(std::move(colours));
    out->SetUV(std::vector<Vector2>(out->vertexCount(), Vector2(0)));
    out->SetIndices(std::move(indices));
    out->RecalculateNormals();
    out->RecalculateBounds();
    return out;
}

}  // namespace gw

namespace gw {

SurvivorCrowd* SurvivorCrowd::Get() {
    if (SurvivorCrowd* c = current_.Get()) return c;
    GameObject* go = CreateObject("SurvivorCrowd");
    auto* crowd = go->AddComponent<SurvivorCrowd>();
    current_ = Ref<SurvivorCrowd>(crowd);
    return crowd;
}

void SurvivorCrowd::OnDestroy() {
    if (current_.Get() == this) current_ = Ref<SurvivorCrowd>();
}

void SurvivorCrowd::LateUpdate() {
    // The far bodies by patch of ground.
    std::map<long long, std::vector<SurvivorLod*>> groups;
    for (SurvivorLod* lod : SurvivorLod::all_) {
        const MeshRenderer* merged = lod->mergedRenderer_.Get();
        if (!lod->merged_ || !merged || !merged->mesh || !lod->gameObject()->activeInHierarchy())
            continue;
        const Vector3 p = lod->transform()->position();
        const auto cell = [this](float x) {
            return static_cast<long long>(std::floor(x / std::max(1.f, patchSize)));
        };
        groups[cell(p.x) * 1000003LL + cell(p.z)].push_back(lod);
    }
    for (auto& [key, patch] : patches_) patch.used = false;
    drawn_ = 0;
    triangles_ = 0;
    for (auto& [key, bodies] : groups) {
        Patch& patch = patches_[key];
        patch.used = true;
        std::vector<std::pair<const SurvivorLod*, int>> members;
        bool shadow = false;
        for (const SurvivorLod* b : bodies) {
            members.emplace_back(b, b->mergeVersion_);
            shadow |= b->distance_ < b->shadowDistance;
        }
        if (!patch.renderer.Get()) {
            const auto layer = bodies.front()->gameObject()->layer;
            const auto make = [this, layer](const char* name) {
                GameObject* go = CreateObject(name, transform());
                go->layer = layer;
                auto* r = go->AddComponent<MeshRenderer>();
                r->SetMaterials({Material::Colored(Color::White(), shaders::kSimpleLit)});
                return Ref<MeshRenderer>(r);
            };
            patch.renderer = make("Patch");
            patch.renderer->castShadows = false;
            // The patch's shadow from a coarser copy: a shadow needs no detail.
            patch.shadow = make("PatchShadow");
            patch.shadow->shadowOnly = true;
        }
        MeshRenderer* r = patch.renderer.Get();
        MeshRenderer* shade = patch.shadow.Get();
        if (members != patch.members || !r->mesh) {
            MeshBuilder builder;
            for (SurvivorLod* b : bodies) {
                const MeshRenderer* merged = b->mergedRenderer_.Get();
                builder.Add(*merged->mesh, merged->transform()->localToWorldMatrix());
                b->batchedVersion_ = b->mergeVersion_;
            }
            auto mesh = builder.Build("CrowdPatch");
            mesh->RecalculateBounds();
            if (shade) shade->mesh = SurvivorLod::Simplified(*mesh, kShadowCell);
            r->mesh = std::move(mesh);
            patch.members = std::move(members);
        }
        r->SetEnabled(true);
        if (shade) shade->SetEnabled(shadow);
        ++drawn_;
        triangles_ += r->mesh->triangleCount();
    }
    for (auto& [key, patch] : patches_)
        if (!patch.used) {
            if (MeshRenderer* r = patch.renderer.Get()) r->SetEnabled(false);
            if (MeshRenderer* r = patch.shadow.Get()) r->SetEnabled(false);
            patch.members.clear();
        }
}

}  // namespace gw
