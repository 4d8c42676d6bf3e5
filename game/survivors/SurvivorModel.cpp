#include "game/survivors/SurvivorModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "game/content/SoundLibrary.h"
#include "game/survivors/Luggage.h"
#include "game/survivors/PartPieces.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorContent.h"
#include "game/survivors/SurvivorLod.h"
#include "game/survivors/SurvivorTrigger.h"

namespace gw {

namespace {

// ---- geometry ----

struct UvRect {
    Vector2 min{0, 0};
    Vector2 size{1, 1};
};

// The body picture's atlas (see the mark placements): torso, arms, legs, and a small spare
// corner for pieces no mark goes on (hands, feet, neck, nose, ears).
const UvRect kTorsoRect{{0.f, 0.5f}, {1.f, 0.5f}};
const UvRect kArmLRect{{0.f, 0.25f}, {0.5f, 0.25f}};
const UvRect kArmRRect{{0.5f, 0.25f}, {0.5f, 0.25f}};
const UvRect kLegLRect{{0.f, 0.f}, {0.5f, 0.25f}};
const UvRect kLegRRect{{0.5f, 0.f}, {0.5f, 0.25f}};
const UvRect kSpareRect{{0.48f, 0.f}, {0.04f, 0.02f}};
const UvRect kHeadSpareRect{{0.7f, 0.9f}, {0.05f, 0.05f}};  // back of the head, top
const UvRect kWhole{};

const Color kSkin = Color::White();  // skin tone comes from the picture
const Color kDark{0.12f, 0.08f, 0.07f};
const Color kLips{0.62f, 0.36f, 0.34f};
const Color kIris{0.3f, 0.26f, 0.22f};

/// A primitive with its pictures squeezed into `rect`.
std::shared_ptr<Mesh> Remapped(const std::shared_ptr<Mesh>& prim, const UvRect& rect) {
    auto m = prim->Clone();
    std::vector<Vector2> uv = m->uv();
    for (Vector2& t : uv) t = rect.min + t * rect.size;
    m->SetUV(std::move(uv));
    return m;
}

Matrix4 Place(const Vector3& p, const Vector3& scale = Vector3(1),
              const Quaternion& r = Quaternion(1, 0, 0, 0)) {
    return glm::translate(Matrix4(1.f), p) * glm::mat4_cast(r) * glm::scale(Matrix4(1.f), scale);
}

// While set, pieces are made coarse, for far away: fewer sides round, fewer rings up.
bool gFar = false;

/// How many sides a round piece gets: its own number near, a third of it far away.
int Seg(int n) {
    return gFar ? std::max(4, n / 3) : n;
}

/// Meshes are shared by every survivor: made once per name, each with a coarse copy for
/// far away (the same pieces with fewer sides) handed to the far-body merge.
std::shared_ptr<Mesh> Cached(const std::string& name,
                             const std::function<std::shared_ptr<Mesh>()>& make) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[name];
    if (!slot) {
        slot = make();
        gFar = true;
        SurvivorLod::SetFarMesh(*slot, make());
        gFar = false;
    }
    return slot;
}

/// One ring of a lathed piece of clothing: its height and half width and depth.
struct Ring {
    float y, rx, rz;
};

/// How a lathed piece lays its picture up its height: v = (y - from) / span, held in [0, 1].
/// A span of 0 runs from the bottom ring to the top one.
struct Picture {
    float from = 0.f, span = 0.f;
};

/// A closed shell turned from rings (bottom first); both ends capped. `exponent` shapes the
/// cross-section: 2 is round (limbs), higher is squarer, so cloth reads as flat panels with
/// rounded edges rather than a balloon. UVs run round (u, the front at 0.25) and up (v).
std::shared_ptr<Mesh> Lathe(const std::vector<Ring>& allRings, int allSegments = 16,
                            float exponent = 2.6f, Picture picture = {}) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> idx;
    if (picture.span == 0.f) {
        picture.from = allRings.front().y;
        picture.span = std::max(1e-3f, allRings.back().y - allRings.front().y);
    }
    const int segments = Seg(allSegments);
    std::vector<Ring> rings = allRings;
    if (gFar && rings.size() > 3) {
        // Far away every third ring, keeping both ends.
        rings.clear();
        for (std::size_t k = 0; k < allRings.size(); ++k)
            if (k % 3 == 0 || k + 1 == allRings.size()) rings.push_back(allRings[k]);
    }
    const int n = static_cast<int>(rings.size());
    for (int k = 0; k < n; ++k)
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.f * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            const float cx = std::copysign(std::pow(std::fabs(c), 2.f / exponent), c);
            const float sz = std::copysign(std::pow(std::fabs(s), 2.f / exponent), s);
            v.push_back({rings[k].rx * cx, rings[k].y, rings[k].rz * sz});
            uv.push_back({static_cast<float>(i) / static_cast<float>(segments),
                          math::Clamp01((rings[k].y - picture.from) / picture.span)});
        }
    const auto at = [segments](int k, int i) {
        return static_cast<std::uint32_t>(k * (segments + 1) + i);
    };
    for (int k = 0; k + 1 < n; ++k)
        for (int i = 0; i < segments; ++i) {
            // Outward: the ring runs counter-clockwise seen from above (x to z).
            idx.insert(idx.end(), {at(k, i), at(k + 1, i), at(k + 1, i + 1)});
            idx.insert(idx.end(), {at(k, i), at(k + 1, i + 1), at(k, i + 1)});
        }
    // Caps: a fan round a centre vertex of their own. Far away an end is always inside
    // another piece (a hand, a shoe, the neck, the layer under it): left open.
    for (int end : {0, n - 1}) {
        if (gFar) break;
        const auto centre = static_cast<std::uint32_t>(v.size());
        v.push_back({0.f, rings[end].y, 0.f});
        uv.push_back({0.5f, end == 0 ? 0.f : 1.f});
        const auto first = static_cast<std::uint32_t>(v.size());
        for (int i = 0; i <= segments; ++i) {
            v.push_back(v[at(end, i)]);
            uv.push_back(uv[at(end, i)]);
        }
        for (int i = 0; i < segments; ++i) {
            const auto a = first + static_cast<std::uint32_t>(i), b = a + 1;
            if (end == 0)
                idx.insert(idx.end(), {centre, a, b});
            else
                idx.insert(idx.end(), {centre, b, a});
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetIndices(std::move(idx));
    mesh->RecalculateNormals();
    // The seam's two copies of a vertex share one normal, so no line shows down the side.
    std::vector<Vector3> normals = mesh->normals();
    for (int k = 0; k < n; ++k) {
        const Vector3 joined = glm::normalize(normals[at(k, 0)] + normals[at(k, segments)]);
        normals[at(k, 0)] = normals[at(k, segments)] = joined;
    }
    mesh->SetNormals(std::move(normals));
    mesh->RecalculateBounds();
    return mesh;
}

struct Build {
    const char* name;
    float girth;  // the torso's rings scaled by this
    float armR;
    float legR;
};

// Bones (local to their parent), in metres.
const Vector3 kHips{0.f, 0.95f, 0.f};
const Vector3 kSpine{0.f, 0.12f, 0.f};
const Vector3 kChest{0.f, 0.25f, 0.f};
const Vector3 kNeck{0.f, 0.2f, 0.f};
const Vector3 kHead{0.f, 0.115f, 0.f};
const Vector3 kHipJoint{0.09f, -0.03f, 0.f};  // the right one; the left is mirrored
const float kMaleHeadScale = 1.22f;
const float kFemaleHeadScale = 1.44f;
const float kArmLength = 0.64f;
const float kLegLength = 0.9f;
const float kThighLength = 0.44f;  // hip joint to knee
// Fatness widens clothing up to this height above the hips (the skin stops lower, so a top
// stays outside it at every weight).
const float kFatTop = 0.42f;
// The sturdier build of each sex: clothing is cut to fit it.
const float kSturdyGirth = 1.07f;

// Where the body's pictures lie along each piece (heights on its bone), so marks keep their
// size and place: the torso's from just under the waistband to the neck, an arm's from the
// hand to the shoulder, a leg's from the sole to the hip.
const Picture kTorsoPicture{-0.02f, 0.62f};
Picture ArmPicture(float armR) {
    return {-kArmLength + armR, kArmLength};
}
const Picture kThighPicture{-0.86f, 0.9f};
const Picture kShinPicture{-0.86f + kThighLength, 0.9f};

/// The bare torso, heights from the hips: a smooth pelvis from the crotch, the hips, a waist,
/// the chest, shoulders sloping to the neck. Women's hips are wider and their waist narrower.
std::vector<Ring> TorsoRings(bool female, float girth, float grow) {
    std::vector<Ring> r =
        female ? std::vector<Ring>{{-0.17f, 0.1f, 0.085f},   {-0.12f, 0.165f, 0.115f},
                                   {-0.04f, 0.182f, 0.125f}, {0.06f, 0.165f, 0.118f},
                                   {0.15f, 0.146f, 0.11f},   {0.27f, 0.158f, 0.132f},
                                   {0.36f, 0.165f, 0.135f},  {0.45f, 0.172f, 0.115f},
                                   {0.51f, 0.168f, 0.1f},    {0.56f, 0.118f, 0.082f},
                                   {0.59f, 0.062f, 0.055f}}
               : std::vector<Ring>{
                     {-0.17f, 0.1f, 0.08f},   {-0.12f, 0.155f, 0.11f}, {-0.04f, 0.166f, 0.118f},
                     {0.06f, 0.162f, 0.116f}, {0.15f, 0.158f, 0.114f}, {0.27f, 0.172f, 0.126f},
                     {0.38f, 0.182f, 0.13f},  {0.47f, 0.19f, 0.12f},   {0.52f, 0.186f, 0.106f},
                     {0.57f, 0.135f, 0.088f}, {0.6f, 0.068f, 0.06f}};
    for (Ring& ring : r) {
        ring.rx = ring.rx * girth + grow;
        ring.rz = ring.rz * girth + grow;
    }
    return r;
}

/// The rings of `all` between two heights.
std::vector<Ring> Between(const std::vector<Ring>& all, float from, float to) {
    std::vector<Ring> out;
    for (const Ring& r : all)
        if (r.y >= from && r.y <= to) out.push_back(r);
    return out;
}

/// A top, heights from the hips, `grow` added all round (a layer over it): the body's own
/// shape cut for the sturdier build, from over the waistband to a collar round the neck,
/// so it tapers from the shoulders to the waist instead of standing like a barrel.
std::vector<Ring> ShirtRings(bool female, float grow) {
    std::vector<Ring> r = Between(TorsoRings(female, kSturdyGirth, 0.016f + grow), -0.12f, 0.57f);
    // The collar stands a little off the neck.
    r.push_back({0.61f, 0.075f + grow, 0.066f + grow});
    return r;
}

/// The trousers' seat (or a skirt), heights from the hips.
std::vector<Ring> SeatRings(bool female, bool skirt) {
    if (skirt)
        return {{-0.47f, 0.28f, 0.24f},
                {-0.44f, 0.285f, 0.245f},
                {-0.2f, 0.255f, 0.2f},
                {-0.06f, 0.238f, 0.165f},
                {0.02f, 0.228f, 0.162f}};
    // Over the pelvis, inside the top's hem.
    std::vector<Ring> r = Between(TorsoRings(female, kSturdyGirth, 0.008f), -0.12f, 0.06f);
    r.insert(r.begin(), {-0.2f, 0.11f, 0.09f});
    return r;
}

/// A limb's rings: `profile` gives radius factors of `radius` at heights on its bone.
std::vector<Ring> LimbRings(const std::vector<std::pair<float, float>>& profile, float radius,
                            float grow = 0.f, float depth = 0.95f) {
    std::vector<Ring> r;
    for (const auto& [y, f] : profile)
        r.push_back({y, f * radius + grow, (f * radius + grow) * depth});
    return r;
}

// A leg, heights from the hip joint (thigh) and the knee (shin): full at the top of the
// thigh, narrowing to the knee, a calf, a slim ankle.
// Round the knee the thigh's end and the shin's top overlap: each narrows past the knee into
// the other, so they meet in one line instead of two skins lying on one another.
const std::vector<std::pair<float, float>> kThighProfile = {{-0.47f, 0.66f}, {-0.4f, 0.78f},
                                                            {-0.3f, 0.95f},  {-0.15f, 1.06f},
                                                            {-0.02f, 1.12f}, {0.06f, 1.f}};
const std::vector<std::pair<float, float>> kShinProfile = {{-0.43f, 0.46f}, {-0.38f, 0.5f},
                                                           {-0.26f, 0.68f}, {-0.14f, 0.84f},
                                                           {-0.05f, 0.8f},  {0.03f, 0.66f}};
// An arm from the shoulder joint: a round top, the upper arm, the elbow, the forearm, the
// wrist.
const std::vector<std::pair<float, float>> kArmProfile = {
    {-0.6f, 0.62f},  {-0.54f, 0.66f}, {-0.42f, 0.88f}, {-0.3f, 0.9f},  {-0.22f, 0.96f},
    {-0.08f, 1.05f}, {0.f, 1.06f},    {0.03f, 0.95f},  {0.05f, 0.62f}, {0.058f, 0.2f}};

std::shared_ptr<Mesh> TorsoMesh(const Build& b, bool female) {
    return Cached(std::string("Torso") + b.name, [&b, female] {
        MeshBuilder mb;
        // One smooth piece from the crotch to the neck; the legs' tops meet it inside.
        mb.Add(
            *Remapped(Lathe(TorsoRings(female, b.girth, 0.f), 16, 2.3f, kTorsoPicture), kTorsoRect),
            Place({0, -kSpine.y, 0}), kSkin);
        // Fatness widens the belly and waist; the shoulders keep their width.
        mb.AddWidthBlendShape("Fat", 0.28f, Vector3(0), -0.2f, kFatTop - kSpine.y - 0.12f);
        mb.Add(*Remapped(Mesh::Cylinder(0.05f, 0.14f, Seg(10)), kSpareRect), Place({0, 0.5f, 0}),
               kSkin);
        return mb.Build(std::string("Torso") + b.name);
    });
}

std::shared_ptr<Mesh> ArmMesh(const Build& b, bool left) {
    return Cached(std::string(left ? "ArmL" : "ArmR") + b.name, [&b, left] {
        MeshBuilder mb;
        mb.Add(*Remapped(Lathe(LimbRings(kArmProfile, b.armR), 10, 2.f, ArmPicture(b.armR)),
                         left ? kArmLRect : kArmRRect));
        mb.Add(*Remapped(Mesh::Sphere(b.armR * 1.05f, Seg(6), Seg(5)), kSpareRect),
               Place({0, -kArmLength + b.armR * 0.5f, 0.01f}, {0.8f, 1.2f, 1.f}), kSkin);
        return mb.Build(left ? "ArmL" : "ArmR");
    });
}

/// The thigh, hanging from the hip joint, down to a round knee.
std::shared_ptr<Mesh> ThighMesh(const Build& b, bool left) {
    return Cached(std::string(left ? "ThighL" : "ThighR") + b.name, [&b, left] {
        MeshBuilder mb;
        mb.Add(*Remapped(Lathe(LimbRings(kThighProfile, b.legR), 12, 2.f, kThighPicture),
                         left ? kLegLRect : kLegRRect));
        return mb.Build(left ? "ThighL" : "ThighR");
    });
}

/// The shin and foot, hanging from the knee; a ball at the knee, inside the leg while it is
/// straight, closes the joint when bent.
std::shared_ptr<Mesh> ShinMesh(const Build& b, bool left) {
    return Cached(std::string(left ? "ShinL" : "ShinR") + b.name, [&b, left] {
        MeshBuilder mb;
        mb.Add(*Remapped(Lathe(LimbRings(kShinProfile, b.legR), 12, 2.f, kShinPicture),
                         left ? kLegLRect : kLegRRect));
        mb.Add(
            *Remapped(Mesh::Sphere(b.legR * 0.7f, Seg(12), Seg(6)), left ? kLegLRect : kLegRRect),
            Place({0, 0, 0}, {1.f, 1.f, 0.95f}), kSkin);
        mb.Add(*Remapped(Mesh::Box({0.09f, 0.06f, 0.22f}), kSpareRect),
               Place({0, -kLegLength + kThighLength + 0.03f, 0.05f}), kSkin);
        return mb.Build(left ? "ShinL" : "ShinR");
    });
}

std::shared_ptr<Mesh> HeadMesh(int variant, bool female) {
    const std::string name = "Head" + std::to_string(variant) + (female ? "F" : "M");
    return Cached(name, [variant, female, name] {
        MeshBuilder mb;
        const float r = female ? 0.105f : 0.11f;
        const Vector3 shape =
            variant == 0 ? Vector3(0.9f, 1.08f, 1.f) : Vector3(0.95f, 1.02f, 0.98f);
        mb.Add(*Remapped(Mesh::Sphere(r, Seg(16), Seg(12)), kWhole), Place({0, 0, 0}, shape),
               kSkin);
        // Nose, ears, and a jaw that differs between the variants.
        mb.Add(*Remapped(Mesh::Cone(0.018f, 0.04f, Seg(6)), kHeadSpareRect),
               Place({0, -0.005f, r * 0.98f}, Vector3(1), math::Euler(80.f, 0, 0)), kSkin);
        mb.Add(*Remapped(Mesh::Sphere(0.025f, Seg(6), Seg(4)), kHeadSpareRect),
               Place({-r * 0.9f, 0, 0}, {0.5f, 1.f, 0.8f}), kSkin);
        mb.Add(*Remapped(Mesh::Sphere(0.025f, Seg(6), Seg(4)), kHeadSpareRect),
               Place({r * 0.9f, 0, 0}, {0.5f, 1.f, 0.8f}), kSkin);
        if (variant == 1)
            mb.Add(*Remapped(Mesh::Box({0.1f, 0.05f, 0.08f}), kHeadSpareRect),
                   Place({0, -r * 0.75f, r * 0.45f}), kSkin);
        mb.Add(*Remapped(Mesh::Box({0.045f, 0.008f, 0.01f}), kHeadSpareRect),
               Place({0, -0.05f, r * 0.93f}), kLips);
        return mb.Build(name);
    });
}

std::shared_ptr<Mesh> EyesMesh() {
    return Cached("Eyes", [] {
        MeshBuilder mb;
        for (float x : {-0.037f, 0.037f}) {
            mb.AddSphere({x, 0.015f, 0.085f}, 0.017f, Color::White(), 8, 6);
            // The iris: a dark ring round the pupil that any tint of the eye darkens with it.
            mb.AddSphere({x, 0.015f, 0.093f}, 0.0105f, kIris, 8, 4);
            mb.AddSphere({x, 0.015f, 0.1f}, 0.006f, kDark, 6, 4);
        }
        return mb.Build("Eyes");
    });
}

std::shared_ptr<Mesh> Simple(const std::string& name,
                             const std::function<void(MeshBuilder&)>& fill) {
    return Cached(name, [&] {
        MeshBuilder mb;
        fill(mb);
        return mb.Build(name);
    });
}

// ---- objects ----

std::shared_ptr<Material> NewMaterial(const Color& colour = Color::White()) {
    auto m = Material::Create(shaders::kLit);
    m->SetColor("_BaseColor", colour);
    return m;
}

/// Gives `go` a renderer of `mesh` with the part's shared material and hangs it on `bone`.
MeshRenderer* Dress(GameObject* go, bool skinned, const std::shared_ptr<Mesh>& mesh,
                    const std::shared_ptr<Material>& material, Transform* bone,
                    const Vector3& offset = Vector3(0)) {
    go->layer = SurvivorModel::kSurvivorLayer;
    go->transform()->SetParent(bone, false);
    go->transform()->SetLocalPosition(offset);
    go->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
    MeshRenderer* r =
        skinned ? go->AddComponent<SkinnedMeshRenderer>() : go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    // Every piece of a part shares one material, so colours and marks reach all of them.
    r->SetMaterials({material});
    return r;
}

/// A further piece of a part: shown and hidden with the part, hanging on its own bone.
GameObject* Piece(GameObject* part, const std::string& name) {
    GameObject* go = CreateObject(name);
    go->layer = SurvivorModel::kSurvivorLayer;
    auto* pieces = part->GetComponent<PartPieces>();
    if (!pieces) pieces = part->AddComponent<PartPieces>();
    pieces->pieces.push_back(Ref<GameObject>(go));
    return go;
}

SkinnedMeshRenderer* DressSkinned(GameObject* go, const std::shared_ptr<Mesh>& mesh,
                                  const std::shared_ptr<Material>& material, Transform* bone) {
    return static_cast<SkinnedMeshRenderer*>(Dress(go, true, mesh, material, bone));
}

GameObject* NewPartObject(Transform* parts, const std::string& name) {
    GameObject* go = CreateObject(name, parts);
    go->layer = SurvivorModel::kSurvivorLayer;
    return go;
}

TextureVariantSet Textures(std::vector<std::shared_ptr<Texture2D>> textures) {
    TextureVariantSet set;
    set.materialIndex = 0;
    set.textures = std::move(textures);
    return set;
}

}  // namespace

void SurvivorModel::Visit(FieldVisitor& v) {
    GW_FIELD(v, sex);
}

void SurvivorModel::Awake() {
    Survivor* survivor = GetComponent<Survivor>();
    if (!survivor) {
        LogError("SurvivorModel: " + gameObject()->name + " has no Survivor to dress");
        return;
    }
    survivor->sex = sex;
    gameObject()->layer = kSurvivorLayer;
    BuildSkeleton();
    BuildParts(*survivor);
    BuildRig(*survivor);
}

void SurvivorModel::BuildSkeleton() {
    auto bone = [](const char* name, Transform* parent, const Vector3& at) {
        GameObject* go = CreateObject(name, parent);
        go->transform()->SetLocalPosition(at);
        return go->transform();
    };
    Transform* skeleton = bone("Skeleton", transform(), Vector3(0));
    if (sex == Sex::Female) skeleton->SetLocalScale(Vector3(0.95f));
    Transform* hips = bone("Hips", skeleton, kHips);
    Transform* spine = bone("Spine", hips, kSpine);
    Transform* chest = bone("Chest", spine, kChest);
    Transform* neck = bone("Neck", chest, kNeck);
    Transform* head = bone("HeadBone", neck, kHead);
    // Heads a little large for the body, as low-poly figures have them: the face is what the
    // player reads across the desk.
    head->SetLocalScale(Vector3(sex == Sex::Female ? kFemaleHeadScale : kMaleHeadScale));
    const float shoulder = sex == Sex::Female ? 0.2f : 0.225f;
    bone("ShoulderL", chest, {-shoulder, 0.16f, 0.f});
    bone("ShoulderR", chest, {shoulder, 0.16f, 0.f});
    bone("CarryPoint", chest, {0.f, 0.02f, -0.2f});
    Transform* hipL = bone("HipL", hips, {-kHipJoint.x, kHipJoint.y, kHipJoint.z});
    Transform* hipR = bone("HipR", hips, kHipJoint);
    bone("Skirt", hips, Vector3(0.f));
    bone("KneeL", hipL, {0.f, -kThighLength, 0.f});
    bone("KneeR", hipR, {0.f, -kThighLength, 0.f});
    bone("BrowL", head, {-0.037f, 0.045f, 0.095f});
    bone("BrowR", head, {0.037f, 0.045f, 0.095f});
    bone("LidL", head, {-0.037f, 0.015f, 0.085f})->SetLocalScale(Vector3(0));
    bone("LidR", head, {0.037f, 0.015f, 0.085f})->SetLocalScale(Vector3(0));
}

void SurvivorModel::BuildParts(Survivor& s) {
    Transform* root = transform();
    auto find = [root](const char* path) {
        return root->Find(std::string("Skeleton/Hips/") + path);
    };
    Transform* hips = root->Find("Skeleton/Hips");
    Transform* spine = find("Spine");
    Transform* head = find("Spine/Chest/Neck/HeadBone");
    Transform* shoulderL = find("Spine/Chest/ShoulderL");
    Transform* shoulderR = find("Spine/Chest/ShoulderR");
    Transform* hipL = find("HipL");
    Transform* hipR = find("HipR");
    Transform* kneeL = find("HipL/KneeL");
    Transform* kneeR = find("HipR/KneeR");
    Transform* skirtBone = find("Skirt");
    Transform* browL = find("Spine/Chest/Neck/HeadBone/BrowL");
    Transform* browR = find("Spine/Chest/Neck/HeadBone/BrowR");
    Transform* lidL = find("Spine/Chest/Neck/HeadBone/LidL");
    Transform* lidR = find("Spine/Chest/Neck/HeadBone/LidR");

    Transform* parts = root;  // each part then hangs on its main bone
    const bool female = sex == Sex::Female;
    const auto skins = SurvivorContent::SkinTextures();
    auto& slots = s.partVariants;
    for (auto& list : slots) list.clear();

    auto addPart = [&slots](BodySlot slot, BodyPart part) {
        part.slot = slot;
        part.variant = static_cast<int>(slots[static_cast<int>(slot)].size());
        if (GameObject* go = part.RendererObject()) go->SetActive(false);
        slots[static_cast<int>(slot)].push_back(std::move(part));
    };

    // Bodies: a lean and a sturdy build.
    // The chest stays narrower than the shoulder joints, so the arms hang clear of the top.
    const Build builds[2] = {
        female ? Build{"F0", 1.f, 0.047f, 0.074f} : Build{"M0", 1.f, 0.052f, 0.078f},
        female ? Build{"F1", kSturdyGirth, 0.052f, 0.08f}
               : Build{"M1", kSturdyGirth, 0.058f, 0.084f},
    };
    for (int i = 0; i < 2; ++i) {
        const Build& b = builds[i];
        GameObject* go = NewPartObject(parts, "Body" + std::to_string(i));
        auto skin = NewMaterial();
        BodyPart part;
        part.isSkinned = true;
        part.skinnedRenderer =
            Ref<SkinnedMeshRenderer>(DressSkinned(go, TorsoMesh(b, female), skin, spine));
        Dress(Piece(go, "ArmL"), false, ArmMesh(b, true), skin, shoulderL);
        Dress(Piece(go, "ArmR"), false, ArmMesh(b, false), skin, shoulderR);
        Dress(Piece(go, "LegL"), false, ThighMesh(b, true), skin, hipL);
        Dress(Piece(go, "LegR"), false, ThighMesh(b, false), skin, hipR);
        Dress(Piece(go, "ShinL"), false, ShinMesh(b, true), skin, kneeL);
        Dress(Piece(go, "ShinR"), false, ShinMesh(b, false), skin, kneeR);
        part.textureSets = {Textures(skins)};
        part.markMaterialIndex = 0;
        part.fatBlendShape = 0;
        addPart(BodySlot::Body, std::move(part));
    }

    // Heads: skin with the face detail and marks, eyes, brows and lids.
    for (int i = 0; i < 2; ++i) {
        GameObject* go = NewPartObject(parts, "Head" + std::to_string(i));
        auto skin = NewMaterial();
        auto eyeMaterial = NewMaterial();
        eyeMaterial->SetColor("_EyeBallColor", Color::White());
        auto browMaterial = NewMaterial(kDark);
        BodyPart part;
        part.isSkinned = true;
        part.skinnedRenderer =
            Ref<SkinnedMeshRenderer>(DressSkinned(go, HeadMesh(i, female), skin, head));
        part.eyeRenderer =
            Ref<MeshRenderer>(Dress(Piece(go, "Eyes"), false, EyesMesh(), eyeMaterial, head));
        auto brow = Simple(female ? "BrowF" : "BrowM", [female](MeshBuilder& mb) {
            mb.AddBox({0, 0, 0}, {0.036f, female ? 0.006f : 0.009f, 0.01f});
        });
        Dress(Piece(go, "BrowL"), false, brow, browMaterial, browL);
        Dress(Piece(go, "BrowR"), false, brow, browMaterial, browR);
        auto lid = Simple("Lid", [](MeshBuilder& mb) {
            mb.AddSphere({0, 0, 0}, 0.019f, kSkin, 8, 5);
        });
        Dress(Piece(go, "LidL"), false, lid, skin, lidL);
        Dress(Piece(go, "LidR"), false, lid, skin, lidR);
        part.textureSets = {Textures(skins)};
        part.markMaterialIndex = 0;
        part.eyeMaterialIndex = 0;
        part.fatBlendShape = -1;
        addPart(BodySlot::Head, std::move(part));
    }

    // Hair: plain renderers coloured by the hair colour.
    // The hairline sits above the brows, so the forehead (where marks go) stays in view.
    const char* hairNames[3] = {"HairShort", "HairLong", "HairBun"};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = NewPartObject(parts, hairNames[i]);
        const float headR = female ? 0.105f : 0.11f;
        const float hairline = female ? 0.07f : 0.062f;
        auto mesh = Simple(hairNames[i] + std::string(female ? "F" : "M"), [i, headR, hairline](
                                                                               MeshBuilder& mb) {
            mb.AddSphere({0, hairline, -0.04f}, headR + 0.008f, Color::White(), Seg(12), Seg(9));
            if (i == 1) mb.AddCylinder({0, -0.07f, -0.07f}, 0.085f, 0.22f, Color::White(), Seg(12));
            if (i == 2) mb.AddSphere({0, 0.1f, -0.12f}, 0.05f, Color::White(), Seg(10), Seg(8));
        });
        BodyPart part;
        part.isSkinned = false;
        part.plainRenderer = Ref<MeshRenderer>(Dress(go, false, mesh, NewMaterial(), head));
        addPart(BodySlot::Hair, std::move(part));
    }

    // Beards.
    for (int i = 0; i < 2; ++i) {
        const std::string name = i == 0 ? "BeardFull" : "BeardGoatee";
        GameObject* go = NewPartObject(parts, name);
        auto mesh = Simple(name, [i](MeshBuilder& mb) {
            if (i == 0) {
                mb.AddSphere({0, -0.055f, 0.05f}, 0.08f, Color::White(), Seg(12), Seg(8));
            } else {
                mb.AddBox({0, -0.03f, 0.105f}, {0.05f, 0.01f, 0.012f});
                mb.AddBox({0, -0.085f, 0.09f}, {0.03f, 0.04f, 0.025f});
            }
        });
        BodyPart part;
        part.isSkinned = true;
        part.skinnedRenderer =
            Ref<SkinnedMeshRenderer>(DressSkinned(go, mesh, NewMaterial(), head));
        part.fatBlendShape = -1;
        addPart(BodySlot::Beard, std::move(part));
    }

    // Clothing is layered, each layer closing over the one below it at every pose: the
    // trousers' seat covers the skin's pelvis, the top reaches down over the waistband, and
    // a vest closes over the top. All of them widen with the body's fatness by the same
    // amount, so the layering holds for every build. Heights are from the hips bone.

    // Tops: short sleeves, long sleeves, a tank top.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Shirt" + std::to_string(i) + (female ? "F" : "M");
        GameObject* go = NewPartObject(parts, "Shirt" + std::to_string(i));
        auto cloth = NewMaterial();
        auto shell = Cached(name, [female, name] {
            MeshBuilder mb;
            // From below the waistband to the neckline, shaped: hem, waist, chest, square
            // shoulders sloping to the collar. Outside the skin of both builds everywhere.
            mb.Add(*Lathe(ShirtRings(female, 0.f)), Place({0, -kSpine.y, 0}));
            mb.AddWidthBlendShape("Fat", 0.28f, Vector3(0), -1.f, kFatTop - kSpine.y);
            return mb.Build(name);
        });
        BodyPart part;
        part.isSkinned = true;
        part.skinnedRenderer = Ref<SkinnedMeshRenderer>(DressSkinned(go, shell, cloth, spine));
        if (i < 2) {
            const bool longSleeve = i == 1;
            auto sleeve = Cached("Sleeve" + std::to_string(i), [longSleeve] {
                // Its cap closes just over the arm's round top, so no skin shows on the
                // shoulder and no pad stands out of the shoulder line; it ends in a hemmed cuff
                // round the arm (the arm passes through the end).
                const float end = longSleeve ? -0.55f : -0.27f;
                const float cuff = longSleeve ? 0.05f : 0.071f;
                std::vector<Ring> rings = {{end, cuff, cuff * 0.95f},
                                           {end + 0.02f, cuff + 0.004f, (cuff + 0.004f) * 0.95f}};
                if (longSleeve) rings.push_back({-0.3f, 0.064f, 0.06f});
                for (const Ring& r : std::vector<Ring>{{-0.12f, 0.069f, 0.065f},
                                                       {0.f, 0.07f, 0.066f},
                                                       {0.03f, 0.064f, 0.06f},
                                                       {0.05f, 0.046f, 0.043f},
                                                       {0.066f, 0.016f, 0.015f}})
                    rings.push_back(r);
                MeshBuilder mb;
                mb.Add(*Lathe(rings, 10, 2.f));
                return mb.Build("Sleeve" + std::to_string(longSleeve ? 1 : 0));
            });
            Dress(Piece(go, "SleeveL"), false, sleeve, cloth, shoulderL);
            Dress(Piece(go, "SleeveR"), false, sleeve, cloth, shoulderR);
        }
        part.textureSets = {Textures(SurvivorContent::FabricTextures(0))};
        part.fatBlendShape = 0;
        addPart(BodySlot::Clothing1, std::move(part));
    }

    // Bottoms: long trousers, shorts, and a skirt for women or work trousers for men. Trousers
    // are a closed seat with two legs that overlap inside it, so no stride opens a gap.
    for (int i = 0; i < 3; ++i) {
        const bool skirt = i == 2 && female;
        GameObject* go = NewPartObject(parts, "Trousers" + std::to_string(i));
        auto cloth = NewMaterial();
        const std::string seatName = std::string("Seat") + (female ? "F" : "M") + std::to_string(i);
        auto seat = Cached(seatName, [skirt, female, seatName] {
            MeshBuilder mb;
            // Over the skin's pelvis, its waistband inside the top's hem; a skirt carries on
            // down to the knees, flaring a little.
            mb.Add(*Lathe(SeatRings(female, skirt)));
            mb.AddWidthBlendShape("Fat", 0.28f);
            return mb.Build(seatName);
        });
        BodyPart part;
        part.isSkinned = true;
        // A skirt hangs on a bone of its own, which rides up when its wearer sits down.
        part.skinnedRenderer =
            Ref<SkinnedMeshRenderer>(DressSkinned(go, seat, cloth, skirt ? skirtBone : hips));
        if (!skirt) {
            // Cut for the sturdier leg; work trousers are looser.
            const float radius = builds[1].legR;
            const float ease = i == 2 ? 0.024f : 0.014f;
            const bool shorts = i == 1;
            const std::string legName = "TrouserLeg" + std::to_string(i) + (female ? "F" : "M");
            auto thigh = Cached(legName, [radius, ease, shorts, i, legName] {
                // The thigh's top is hidden inside the seat at every swing; shorts end in a
                // hem round the thigh, long trousers carry on past the knee.
                std::vector<Ring> rings =
                    LimbRings(kThighProfile, radius, ease + (shorts ? 0.006f : 0.f));
                rings.back().y += 0.03f;
                if (shorts) {
                    rings = Between(rings, -0.31f, 1.f);
                    rings.insert(rings.begin(), {-0.34f, rings.front().rx, rings.front().rz});
                }
                MeshBuilder mb;
                mb.Add(*Lathe(rings, 12, 2.2f));
                if (i == 2)  // work trousers: a pocket on each thigh
                    mb.AddBox({0, -0.25f, 0}, {radius * 2.7f, 0.12f, 0.1f});
                return mb.Build(legName);
            });
            Dress(Piece(go, "TrouserLegL"), false, thigh, cloth, hipL);
            Dress(Piece(go, "TrouserLegR"), false, thigh, cloth, hipR);
            if (!shorts) {
                const std::string shinName =
                    "TrouserShin" + std::to_string(i) + (female ? "F" : "M");
                auto shin = Cached(shinName, [radius, ease, shinName] {
                    // From a round knee (closed when bent) to a hem over the ankle.
                    std::vector<Ring> rings =
                        Between(LimbRings(kShinProfile, radius, ease), -0.39f, 1.f);
                    for (Ring& r : rings) r.rx = r.rz = std::max(r.rx, radius * 0.62f + ease);
                    // The hem just over the instep.
                    rings.insert(rings.begin(), {-0.393f, rings.front().rx, rings.front().rz});
                    MeshBuilder mb;
                    mb.Add(*Lathe(rings, 12, 2.2f));
                    mb.AddSphere({0, 0, 0}, radius * 0.8f + ease, Color::White(), Seg(10), Seg(6));
                    return mb.Build(shinName);
                });
                Dress(Piece(go, "TrouserShinL"), false, shin, cloth, kneeL);
                Dress(Piece(go, "TrouserShinR"), false, shin, cloth, kneeR);
            }
        }
        part.textureSets = {Textures(SurvivorContent::FabricTextures(1))};
        part.fatBlendShape = 0;
        addPart(BodySlot::Clothing2, std::move(part));
    }

    // Outer layer: boots, a vest.
    for (int i = 0; i < 2; ++i) {
        GameObject* go = NewPartObject(parts, i == 0 ? "Boots" : "Vest");
        auto cloth = NewMaterial();
        BodyPart part;
        part.isSkinned = true;
        if (i == 0) {
            auto boot = Simple("Boot", [](MeshBuilder& mb) {
                const float sole = -kLegLength + kThighLength;  // from the knee
                mb.AddBox({0, sole + 0.06f, 0.05f}, {0.12f, 0.14f, 0.27f});
                mb.AddCylinder({0, sole + 0.16f, 0}, 0.1f, 0.12f, Color::White(), Seg(10));
            });
            part.skinnedRenderer = Ref<SkinnedMeshRenderer>(DressSkinned(go, boot, cloth, kneeL));
            Dress(Piece(go, "BootR"), false, boot, cloth, kneeR);
            part.fatBlendShape = -1;
        } else {
            auto vest = Cached(std::string("Vest") + (female ? "F" : "M"), [female] {
                MeshBuilder mb;
                // Over the top, from the waist over the shoulders' slope to the neck, so its
                // top is no flat lid; round in section; the top's collar shows above it.
                std::vector<Ring> rings = Between(ShirtRings(female, 0.014f), -0.06f, 0.575f);
                rings.push_back({0.595f, 0.094f, 0.082f});
                mb.Add(*Lathe(rings, 16, 2.3f), Place({0, -kSpine.y, 0}));
                mb.AddWidthBlendShape("Fat", 0.28f, Vector3(0), -1.f, kFatTop - kSpine.y);
                return mb.Build("Vest");
            });
            part.skinnedRenderer = Ref<SkinnedMeshRenderer>(DressSkinned(go, vest, cloth, spine));
            part.fatBlendShape = 0;
        }
        part.textureSets = {Textures(SurvivorContent::FabricTextures(2))};
        addPart(BodySlot::Clothing3, std::move(part));
    }

    // Accessories (never on the photo): a cap, glasses, a scarf.
    for (int i = 0; i < 3; ++i) {
        const char* names[3] = {"Cap", "Glasses", "Scarf"};
        GameObject* go = NewPartObject(parts, names[i]);
        auto mesh = Simple(names[i], [i](MeshBuilder& mb) {
            if (i == 0) {
                mb.AddCylinder({0, 0.09f, -0.005f}, 0.112f, 0.07f, Color::White(), Seg(14));
                mb.AddBox({0, 0.065f, 0.12f}, {0.16f, 0.01f, 0.09f});
            } else if (i == 1) {
                // Open frames only: the eyes and their tint stay in plain view.
                for (float x : {-0.04f, 0.04f}) {
                    mb.AddBox({x, 0.034f, 0.114f}, {0.046f, 0.005f, 0.005f}, kDark);
                    mb.AddBox({x, -0.004f, 0.114f}, {0.046f, 0.004f, 0.005f}, kDark);
                    mb.AddBox({x - 0.022f, 0.015f, 0.114f}, {0.004f, 0.04f, 0.005f}, kDark);
                    mb.AddBox({x + 0.022f, 0.015f, 0.114f}, {0.004f, 0.04f, 0.005f}, kDark);
                    mb.AddBox({x < 0 ? -0.105f : 0.105f, 0.03f, 0.06f}, {0.004f, 0.004f, 0.11f},
                              kDark);
                }
                mb.AddBox({0, 0.026f, 0.114f}, {0.014f, 0.004f, 0.005f}, kDark);
            } else {
                mb.AddCylinder({0, -0.1f, 0}, 0.075f, 0.07f, Color::White(), Seg(12));
            }
        });
        BodyPart part;
        part.isSkinned = true;
        part.skinnedRenderer =
            Ref<SkinnedMeshRenderer>(DressSkinned(go, mesh, NewMaterial(), head));
        part.textureSets = {Textures(SurvivorContent::FabricTextures(3))};
        part.fatBlendShape = -1;
        addPart(BodySlot::Accessory, std::move(part));
    }
}

void SurvivorModel::BuildRig(Survivor& s) {
    Transform* root = transform();
    s.scarDefinitions = SurvivorContent::ScarDefinitions();

    // The ragdoll: the whole body falls as one on death; the hit box is what shots and the
    // view ray meet.
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) {
        body = gameObject()->AddComponent<Rigidbody>();
        body->SetMass(10.f);
    }
    body->SetIsKinematic(true);
    s.ragdollBodies = {Ref<Rigidbody>(body)};
    GameObject* hitbox = CreateObject("Hitbox", root);
    hitbox->layer = kSurvivorLayer;
    auto* capsule = hitbox->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(1.75f);
    capsule->SetCenter({0.f, 0.9f, 0.f});
    capsule->SetMaterial("Flesh");
    capsule->SetEnabled(false);
    s.ragdollColliders = {Ref<Collider>(capsule)};

    if (auto* trigger = GetComponent<SurvivorTrigger>()) s.trigger = Ref<SurvivorTrigger>(trigger);

    // The bag hangs on the back and is switched on only for survivors that carry one.
    Transform* carry = root->Find("Skeleton/Hips/Spine/Chest/CarryPoint");
    s.carryPoint = Ref<Transform>(carry);
    GameObject* bagObject = CreateObject("Bag", carry ? carry : root);
    bagObject->SetActive(false);
    auto bagMesh = Simple("Bag", [](MeshBuilder& mb) {
        mb.AddBox({0, 0, 0}, {0.42f, 0.26f, 0.22f}, Color{0.36f, 0.27f, 0.18f});
        mb.AddBox({0, 0.16f, 0}, {0.2f, 0.04f, 0.03f}, Color{0.2f, 0.15f, 0.1f});
    });
    auto* bagRenderer = bagObject->AddComponent<MeshRenderer>();
    bagRenderer->mesh = bagMesh;
    bagRenderer->SetMaterials({NewMaterial()});
    auto* bagBody = bagObject->AddComponent<Rigidbody>();
    bagBody->SetIsKinematic(true);
    auto* bagCollider = bagObject->AddComponent<BoxCollider>();
    bagCollider->SetSize({0.42f, 0.3f, 0.22f});
    auto* bag = bagObject->AddComponent<Luggage>();
    bag->owner = Ref<Survivor>(&s);
    s.luggage = Ref<Luggage>(bag);

    // The document photo: a portrait camera in front of the face, survivors only.
    GameObject* photo = CreateObject("PhotoCamera", root);
    photo->transform()->SetLocalPosition({0.f, sex == Sex::Female ? 1.55f : 1.62f, 0.75f});
    photo->transform()->SetLocalRotation(math::Euler(0.f, 180.f, 0.f));
    auto* cam = photo->AddComponent<Camera>();
    cam->fieldOfView = 24.f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color{0.78f, 0.8f, 0.82f, 1.f};
    cam->cullingMask = 1u << kSurvivorLayer;
    cam->allowPostProcessing = false;
    cam->targetTexture = RenderTexture::Create(512, 512);
    photo->SetActive(false);
    s.photoCamera = Ref<Camera>(cam);

    // Far away the body is drawn as one merged mesh, without the small face pieces.
    auto* lod = GetComponent<SurvivorLod>();
    if (!lod) lod = gameObject()->AddComponent<SurvivorLod>();
    std::vector<MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        const std::string& n = r->gameObject()->name;
        if (n == "Eyes" || n == "BrowL" || n == "BrowR" || n == "LidL" || n == "LidR" ||
            n == "Glasses") {
            lod->detailPieces.push_back(Ref<GameObject>(r->gameObject()));
            r->castShadows = false;  // too small to show in the sun's shadow map
        }
    }

    GameObject* anchor = CreateObject("MarkerAnchor", root);
    anchor->transform()->SetLocalPosition({0.f, 2.05f, 0.f});
    s.markerAnchor = Ref<Transform>(anchor->transform());

    const bool female = sex == Sex::Female;
    s.soundSetA = SoundLibrary::SymptomSet(SymptomSoundSet::A, female);
    s.soundSetB = SoundLibrary::SymptomSet(SymptomSoundSet::B, female);
    s.soundSetC = SoundLibrary::SymptomSet(SymptomSoundSet::C, female);
    s.growlClips = SoundLibrary::Growls();
}

GW_REGISTER_COMPONENT(SurvivorModel);

}  // namespace gw
