/*
 * Builds a zombie's body out of coloured boxes. BuildLook makes one mesh for each bone of a look,
 * LookMeshes keeps the finished set so that later zombies share it, and Awake hangs an object per
 * bone under "Body". Boxes are given by centre and size in the bone's own space, with the joint at
 * the origin, so turning a bone swings its boxes about the joint. The object names form the paths
 * that ZombiePoser looks up.
 */
#include "game/defense/ZombieModel.h"

#include <array>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace gw {

namespace {

enum Bone { kHips, kChest, kHead, kArmL, kArmR, kLegL, kLegR, kBoneCount };

struct LookColours {
    Color shirt, trousers, shoes;
};

// Takes 0xRRGGBB and gives an opaque colour: 0x8C9A7C has red 0x8C = 140, so 140 / 255 = 0.55,
// then green 0.60 and blue 0.49.
Color Hex(unsigned rgb) {
    return Color(((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f,
                 1.f);
}

// The definite infector's skin: grey with a green cast, darker veins and wounds.
const Color kSkin = Hex(0x8C9A7C);
const Color kVein = Hex(0x2C3A26);
const Color kWound = Hex(0x5A1410);
const Color kEye = Hex(0xD8DCD0);
const Color kEyeRing = Hex(0x1E221C);

using BoneMeshes = std::array<std::shared_ptr<Mesh>, kBoneCount>;

BoneMeshes BuildLook(int look) {
    const LookColours c = look == 0 ? LookColours{Hex(0x55606A), Hex(0x4C4236), Hex(0x26221E)}
                                    : LookColours{Hex(0x6E3C2E), Hex(0x2E394A), Hex(0x1C1C1C)};
    BoneMeshes m;
    MeshBuilder b;
    // Hips: the belt line and the trousers' seat.
    b.AddBox({0, 0.02f, 0}, {0.36f, 0.2f, 0.22f}, c.trousers);
    b.AddBox({0, 0.11f, 0}, {0.37f, 0.04f, 0.23f}, c.shoes);
    m[kHips] = b.Build("ZombieHips");

    // Chest: the torso in a shirt torn open at the front and ragged at the hem.
    b.AddBox({0, 0.28f, 0}, {0.42f, 0.56f, 0.24f}, c.shirt);
    // The torso's front lies at z = 0.12 (half of 0.24). This patch is centred at 0.121 and
    // reaches 0.126, the vein 0.1295: each layer stands out a little, so their faces do not share
    // a plane and flicker.
    b.AddBox({0.07f, 0.24f, 0.121f}, {0.16f, 0.22f, 0.01f}, kSkin);
    b.AddBox({0.09f, 0.22f, 0.127f}, {0.02f, 0.16f, 0.005f}, kVein);
    b.AddBox({-0.1f, 0.38f, 0.123f}, {0.08f, 0.06f, 0.006f}, kWound);
    // Four strips at x = -0.15, -0.05, 0.05 and 0.15; the second and fourth end at -0.095, the
    // others at -0.06, which makes the hem uneven.
    for (int i = 0; i < 4; ++i)
        b.AddBox(
            {-0.15f + 0.1f * static_cast<float>(i), -0.03f - 0.02f * static_cast<float>(i % 2), 0},
            {0.07f, 0.06f + 0.03f * static_cast<float>(i % 2), 0.25f}, c.shirt);
    b.AddBox({0, 0.57f, 0}, {0.12f, 0.08f, 0.12f}, kSkin);                     // neck
    if (look == 1) b.AddBox({0, 0.45f, -0.121f}, {0.3f, 0.2f, 0.01f}, kSkin);  // back torn out
    m[kChest] = b.Build("ZombieChest");

    // Head: pale eyes in dark rings, a gaping mouth, hair on the first look.
    b.AddBox({0, 0.13f, 0}, {0.22f, 0.26f, 0.24f}, kSkin);
    for (float x : {-0.05f, 0.05f}) {
        b.AddBox({x, 0.16f, 0.121f}, {0.065f, 0.045f, 0.006f}, kEyeRing);
        b.AddBox({x, 0.16f, 0.125f}, {0.04f, 0.025f, 0.006f}, kEye);
    }
    b.AddBox({0, 0.05f, 0.121f}, {0.09f, 0.05f, 0.008f}, kWound);
    b.AddBox({-0.112f, 0.12f, 0.03f}, {0.006f, 0.12f, 0.02f}, kVein);
    if (look == 0) b.AddBox({0, 0.27f, -0.01f}, {0.23f, 0.05f, 0.25f}, Hex(0x2A2520));
    m[kHead] = b.Build("ZombieHead");

    // Arms: one sleeve torn off at the shoulder, bare grey forearms and hands.
    for (int side = 0; side < 2; ++side) {
        // True for the left arm of look 0 and the right arm of look 1, so the two looks are torn
        // on opposite sides.
        const bool bare = (look == 0) == (side == 0);
        b.AddBox({0, -0.16f, 0}, {0.12f, 0.32f, 0.12f}, bare ? kSkin : c.shirt);
        if (bare)
            b.AddBox({0.061f, -0.18f, 0}, {0.005f, 0.2f, 0.02f}, kVein);
        else
            b.AddBox({0, -0.31f, 0}, {0.125f, 0.03f, 0.125f}, c.shirt);
        b.AddBox({0, -0.45f, 0}, {0.1f, 0.28f, 0.1f}, kSkin);
        b.AddBox({0, -0.63f, 0.01f}, {0.09f, 0.1f, 0.06f}, kSkin);
        m[side == 0 ? kArmL : kArmR] = b.Build(side == 0 ? "ZombieArmL" : "ZombieArmR");
    }

    // Legs: a trouser leg ripped below the knee, shoes.
    for (int side = 0; side < 2; ++side) {
        const bool ripped = (look == 0) == (side == 0);
        b.AddBox({0, -0.25f, 0}, {0.15f, 0.5f, 0.16f}, c.trousers);
        // Starts at -0.48, inside the upper leg that ends at -0.5, so no gap shows at the knee.
        b.AddBox({0, -0.68f, 0}, {0.12f, 0.4f, 0.13f}, ripped ? kSkin : c.trousers);
        if (ripped) b.AddBox({0, -0.5f, 0}, {0.155f, 0.04f, 0.165f}, c.trousers);
        b.AddBox({0, -0.9f, 0.05f}, {0.12f, 0.08f, 0.24f}, c.shoes);
        m[side == 0 ? kLegL : kLegR] = b.Build(side == 0 ? "ZombieLegL" : "ZombieLegR");
    }
    return m;
}

const BoneMeshes& LookMeshes(int look) {
    static std::array<BoneMeshes, ZombieModel::kLookCount> cache;
    static std::array<bool, ZombieModel::kLookCount> made{};
    const auto i = static_cast<std::size_t>(look);
    // Built on first use and kept for the program's life. The index is not checked here: Awake
    // passes only 0 or 1.
    if (!made[i]) {
        cache[i] = BuildLook(look);
        made[i] = true;
    }
    return cache[i];
}

GameObject* AddBone(Transform* parent, const char* name, const Vector3& at,
                    const std::shared_ptr<Mesh>& mesh) {
    GameObject* go = CreateObject(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->castShadows = false;
    return go;
}

}  // namespace

void ZombieModel::Visit(FieldVisitor& v) {
    GW_FIELD(v, look);
}

void ZombieModel::Awake() {
    // A body already there is kept, so an object that comes with one does not get a second.
    if (transform()->Find("Body")) return;
    const BoneMeshes& m = LookMeshes(look < 0 || look >= kLookCount ? 0 : look);
    GameObject* body = CreateObject("Body");
    body->transform()->SetParent(transform(), false);
    // The soles are 0.94 below the hips (shoe centre 0.9 plus half of 0.08), so a hip height of
    // 0.95 sets them 0.01 above the object's origin.
    Transform* hips = AddBone(body->transform(), "Hips", {0, 0.95f, 0}, m[kHips])->transform();
    Transform* chest = AddBone(hips, "Chest", {0, 0.13f, 0}, m[kChest])->transform();
    AddBone(chest, "Head", {0, 0.6f, 0.03f}, m[kHead]);
    AddBone(chest, "ArmL", {-0.27f, 0.5f, 0}, m[kArmL]);
    AddBone(chest, "ArmR", {0.27f, 0.5f, 0}, m[kArmR]);
    AddBone(hips, "LegL", {-0.1f, 0, 0}, m[kLegL]);
    AddBone(hips, "LegR", {0.1f, 0, 0}, m[kLegR]);
}

GW_REGISTER_COMPONENT(ZombieModel);

}  // namespace gw
