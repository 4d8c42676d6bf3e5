/*
 * Builds the defense's props and effects in code, from boxes, cylinders, spheres and flat patches,
 * so they need no model files. A component names a part; on Awake it asks Build for the mesh,
 * which comes from a cache or is made once by Make, the table from names to shape functions.
 * Colours are baked into the mesh, which lets parts share a few plain materials. Parts that move
 * separately, such as a rotor or a barrel cluster, are separate meshes laid out in matching
 * coordinates.
 */
#include "game/defense/DefenseModel.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace gw {

namespace {

Color Hex(unsigned rgb, float a = 1.f) {
    return Color(((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f,
                 a);
}

const Color kOlive = Hex(0x4B5A3C);
const Color kOliveDark = Hex(0x333D29);
const Color kCanvas = Hex(0x6B6A4E);
const Color kSteel = Hex(0x3A3D40);
const Color kSteelDark = Hex(0x222426);
const Color kTyre = Hex(0x1A1A1A);
const Color kGlass = Hex(0x7D96A3);
const Color kRed = Hex(0xD0281C);
const Color kBrass = Hex(0xD8B04A);

// Cylinders and cones stand along y by default; a quarter turn about x lays them along z, with a
// cone's tip towards +z.
Quaternion AlongZ() {
    return math::Euler(90, 0, 0);
}

void Truck(MeshBuilder& b) {
    // Cab at the front (+z), cargo bed behind, six wheels.
    b.AddBox({0, 0.75f, 0}, {2.3f, 0.3f, 6.6f}, kSteelDark);   // chassis
    b.AddBox({0, 1.55f, 2.45f}, {2.3f, 1.5f, 1.7f}, kOlive);   // cab
    // The glass sits 0.01 beyond the cab's front face at z = 3.3, so it shows and does not flicker
    // against it. The side windows do the same.
    b.AddBox({0, 1.85f, 3.31f}, {2.0f, 0.6f, 0.04f}, kGlass);  // windscreen
    for (float x : {-1.16f, 1.16f}) b.AddBox({x, 1.85f, 2.6f}, {0.04f, 0.5f, 0.8f}, kGlass);
    b.AddBox({0, 1.0f, 3.32f}, {2.2f, 0.3f, 0.06f}, kSteel);  // bumper
    for (float x : {-0.8f, 0.8f}) b.AddBox({x, 1.0f, 3.36f}, {0.25f, 0.15f, 0.02f}, Hex(0xF2E6B0));
    b.AddBox({0, 1.25f, -0.85f}, {2.4f, 0.5f, 4.6f}, kOliveDark);  // cargo bed sides
    // Wheel centres are one radius (0.5) up, which puts the ground at y = 0. The turn about z lays
    // each wheel's axle along x.
    for (float z : {2.1f, -1.2f, -2.5f})
        for (float x : {-1.05f, 1.05f})
            b.AddCylinder({x, 0.5f, z}, 0.5f, 0.38f, kTyre, 10, math::Euler(0, 0, 90));
}

// Shares the truck's coordinates: its underside, 2.25 - 0.75 = 1.5, meets the top of the cargo
// bed. Move one and the other has to follow.
void TruckCover(MeshBuilder& b) {
    b.AddBox({0, 2.25f, -0.85f}, {2.4f, 1.5f, 4.6f}, kCanvas);
    for (float z : {-3.0f, -1.5f, 0.0f, 1.3f})
        b.AddBox({0, 3.02f, z}, {2.44f, 0.05f, 0.08f}, kOliveDark);
}

void Drone(MeshBuilder& b) {
    b.AddBox({0, 0, 0}, {0.9f, 0.25f, 1.2f}, kSteel);
    b.AddBox({0, -0.18f, 0.35f}, {0.3f, 0.2f, 0.3f}, kSteelDark);  // camera pod
    for (float x : {-0.9f, 0.9f})
        for (float z : {-0.9f, 0.9f}) {
            b.AddBox({x * 0.5f, 0.05f, z * 0.5f}, {0.9f, 0.06f, 0.08f}, kSteelDark,
                     math::Euler(0, x * z > 0 ? 45.f : -45.f, 0));
            b.AddCylinder({x, 0.12f, z}, 0.08f, 0.15f, kSteelDark, 8);
        }
    b.AddBox({0, 0.14f, -0.6f}, {0.12f, 0.06f, 0.06f}, kRed);
}

// The discs use the same ±0.9 positions as the motor posts in Drone and float just above their
// tops (0.195), so the two parts have to be changed together.
void DroneRotor(MeshBuilder& b) {
    for (float x : {-0.9f, 0.9f})
        for (float z : {-0.9f, 0.9f})
            b.AddCylinder({x, 0.22f, z}, 0.45f, 0.015f, Hex(0x55595C), 14);
}

void MagazineGun(MeshBuilder& b) {
    b.AddBox({0, 0, 0}, {0.07f, 0.1f, 0.38f}, kSteelDark);                              // receiver
    b.AddCylinder({0, 0.02f, 0.3f}, 0.018f, 0.3f, kSteel, 8, AlongZ());                 // barrel
    b.AddBox({0, -0.1f, 0.05f}, {0.05f, 0.16f, 0.07f}, kSteel, math::Euler(10, 0, 0));  // magazine
    b.AddBox({0, -0.08f, -0.12f}, {0.05f, 0.12f, 0.06f}, kSteelDark, math::Euler(-15, 0, 0));
    b.AddBox({0, 0.07f, -0.02f}, {0.03f, 0.03f, 0.12f}, kSteel);  // sight
}

void Launcher(MeshBuilder& b) {
    b.AddCylinder({0, 0, 0.05f}, 0.07f, 0.6f, kOliveDark, 12, AlongZ());
    b.AddCylinder({0, 0, 0.36f}, 0.08f, 0.04f, kSteelDark, 12, AlongZ());
    b.AddBox({0, -0.1f, -0.05f}, {0.05f, 0.14f, 0.07f}, kSteelDark);
    b.AddBox({0.08f, 0.05f, 0}, {0.04f, 0.06f, 0.14f}, kSteel);
}

// The housing ends at z = 0.05, where RotaryBarrel has its rear ring; both meshes expect the same
// origin.
void RotaryBody(MeshBuilder& b) {
    b.AddBox({0, 0, -0.1f}, {0.16f, 0.16f, 0.3f}, kSteelDark);
    b.AddBox({0, -0.14f, -0.12f}, {0.06f, 0.14f, 0.08f}, kSteel);
    b.AddBox({0.11f, -0.02f, -0.1f}, {0.06f, 0.12f, 0.18f}, kOliveDark);  // ammunition box
}

void RotaryBarrel(MeshBuilder& b) {
    // Six barrels round the spin axis (the object's z), clamped by two rings.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * math::kPi / 3.f;
        // The barrels reach 0.045 + 0.014 = 0.059 from the axis, inside the rings' 0.07. The
        // single brass one breaks the symmetry, so a turn can be seen.
        b.AddCylinder({std::cos(a) * 0.045f, std::sin(a) * 0.045f, 0.2f}, 0.014f, 0.42f,
                      i == 0 ? kBrass : kSteel, 6, AlongZ());
    }
    for (float z : {0.05f, 0.33f}) b.AddCylinder({0, 0, z}, 0.07f, 0.03f, kSteelDark, 10, AlongZ());
}

void Bullet(MeshBuilder& b) {
    b.AddBox({0, 0, 0}, {0.05f, 0.05f, 0.35f}, Hex(0xFFE08A));
}

void Shell(MeshBuilder& b) {
    b.AddCylinder({0, 0, 0}, 0.07f, 0.4f, kOliveDark, 10, AlongZ());
    // The tip is centred at 0.28 and 0.16 long, so it starts at 0.2, exactly where the body ends.
    b.AddCone({0, 0, 0.28f}, 0.07f, 0.16f, kRed, 10, AlongZ());
}

void Lure(MeshBuilder& b) {
    b.AddBox({0, 0, 0}, {0.4f, 0.3f, 0.3f}, kOliveDark);
    b.AddCylinder({0, 0.2f, 0}, 0.06f, 0.12f, kRed, 8);
    b.AddCylinder({0.12f, 0.3f, 0}, 0.01f, 0.4f, kSteel, 6);
}

// Lays boxes end to end in a circle on the ground plane. Each is 0.42 of the radius long while a
// sixteenth of the circle is about 0.39, so neighbours overlap and leave no gaps.
void Ring(MeshBuilder& b, const Color& c, float radius, float width) {
    constexpr int kSegments = 16;
    for (int i = 0; i < kSegments; ++i) {
        const float a = static_cast<float>(i) * 2.f * math::kPi / kSegments;
        // The turn is negative because the angle runs from x towards z, and it is converted since
        // Euler takes degrees. At i = 4 the box sits on +z and turns by -90, keeping its width
        // radial.
        b.AddBox({std::cos(a) * radius, 0.02f, std::sin(a) * radius},
                 {width, 0.02f, radius * 0.42f}, c, math::Euler(0, -a * 180.f / math::kPi, 0));
    }
}

void StrikeMarker(MeshBuilder& b) {
    Ring(b, kRed, 0.5f, 0.08f);
    b.AddBox({0, 0.02f, 0}, {0.7f, 0.02f, 0.06f}, kRed);
    b.AddBox({0, 0.02f, 0}, {0.06f, 0.02f, 0.7f}, kRed);
}

void LineMarker(MeshBuilder& b) {
    Ring(b, Hex(0xFF6A20), 0.5f, 0.1f);
    b.AddBox({0, 0.02f, 0}, {0.2f, 0.02f, 0.2f}, Hex(0xFF6A20));
}

/// A flat, uneven round patch facing +z: `sides` points round the centre at `radius`, each
/// pushed in or out by a few waves so no two pools look drawn with a compass.
void Splat(MeshBuilder& b, const Vector3& centre, float radius, const Color& c, float wobble,
           float phase, int sides = 20) {
    auto patch = std::make_shared<Mesh>();
    std::vector<Vector3> v{centre};
    std::vector<std::uint32_t> idx;
    for (int i = 0; i < sides; ++i) {
        const float a = static_cast<float>(i) * 2.f * math::kPi / static_cast<float>(sides);
        // The weights 0.6 and 0.4 add up to 1, so the radius stays within the wobble: 0.135 with
        // 0.1 gives 0.1215 to 0.1485. Whole-number wave counts make the outline close without a
        // jump.
        const float r = radius * (1.f + wobble * (0.6f * std::sin(3.f * a + phase) +
                                                  0.4f * std::sin(5.f * a + 2.f * phase)));
        v.push_back(centre + Vector3(std::cos(a) * r, std::sin(a) * r, 0.f));
    }
    // A fan round vertex 0, the centre, with the rim at 1 to `sides`. The modulo closes it: with
    // 20 sides the last triangle is 0, 20, 1. Seen from +z the order is counter-clockwise.
    for (int i = 0; i < sides; ++i)
        idx.insert(idx.end(), {0u, static_cast<std::uint32_t>(1 + i),
                               static_cast<std::uint32_t>(1 + (i + 1) % sides)});
    // Vertices go in first, because the UV and normal lists below are sized from vertexCount().
    patch->SetVertices(std::move(v));
    patch->SetUV(std::vector<Vector2>(patch->vertexCount(), Vector2(0.5f)));
    patch->SetIndices(std::move(idx));
    patch->SetNormals(std::vector<Vector3>(patch->vertexCount(), Vector3(0, 0, 1)));
    b.Add(*patch, Matrix4(1.f), c);
}

// The drone view greys the world but leaves the blast its colour. The blast is drawn in
// parts the effect moves apart: a near-white core, puffs of flame thrown out round it with
// gaps that show the core, and sparks.
void Blast(MeshBuilder& b) {
    // One unit across, so the scale set on the object is the core's diameter.
    b.AddSphere({0, 0, 0}, 0.5f, Hex(0xFFF4C8), 12, 8);
}

void BlastPuff(MeshBuilder& b, bool dark) {
    // Flame, its hotter side towards the core (-z of the puff).
    b.AddSphere({0, 0, 0}, 0.5f, dark ? Hex(0xC8361A) : Hex(0xFF6A1E), 10, 6);
    // The inner ball reaches to z = -0.58, past the outer ball's -0.5, so it breaks through only
    // on the side facing the core. BlastEffect turns each puff's +z outwards.
    b.AddSphere({0, 0, -0.22f}, 0.36f, dark ? Hex(0xFF6A1E) : Hex(0xFFB040), 8, 6);
}

void Spark(MeshBuilder& b) {
    // A streak along its flight (z).
    b.AddBox({0, 0, 0}, {0.05f, 0.05f, 0.4f}, Hex(0xFFE08A));
}

void Smoke(MeshBuilder& b) {
    b.AddSphere({0, 0, 0}, 0.5f, Hex(0x5E5A56), 10, 6);
    b.AddSphere({0.3f, 0.25f, 0.1f}, 0.35f, Hex(0x6E6A66), 8, 6);
}

// `surface` indexes a table of six without a check here; Make lets through only the digits 0 to 5.
void Impact(MeshBuilder& b, int surface) {
    // Faces along the object's z (the hit normal): a scorch, with splinters, dust or blood.
    static const Color kColours[6] = {Hex(0xC8C4B8), Hex(0x6A4A2C), Hex(0x2A2A2A),
                                      Hex(0x5C4A36), Hex(0x77746E), Hex(0xA0140E)};
    const Color c = kColours[surface];
    if (surface == 5) {
        // Blood: a flat, uneven pool with a darker edge, and drops round it.
        Splat(b, {0, 0, 0.003f}, 0.135f, Hex(0x4A0806), 0.1f, 0.7f, 24);
        // The small z offsets keep the flat layers apart: the dark edge lies at 0.003, the drops
        // at 0.004 and the brighter pool in front at 0.006.
        Splat(b, {0.006f, -0.004f, 0.006f}, 0.11f, c, 0.12f, 1.9f, 24);
        for (int i = 0; i < 5; ++i) {
            // Steps of 1.33 radians, about 76 degrees, spread five drops unevenly round the pool,
            // at distances 0.16, 0.185, 0.21, 0.16 and 0.185.
            const float a = static_cast<float>(i) * 1.33f + 0.5f;
            const float r = 0.16f + 0.025f * static_cast<float>(i % 3);
            Splat(b, {std::cos(a) * r, std::sin(a) * r, 0.004f}, 0.012f + 0.004f * (i % 2), c, 0.1f,
                  a, 8);
        }
        return;
    }
    b.AddBox({0, 0, 0.005f}, {0.12f, 0.12f, 0.01f}, Hex(0x151515));
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 2.f * math::kPi / 4.f + 0.4f;
        const float r = 0.08f;
        // Splinters alternate between heights 0.02 and 0.04; 57.3 turns radians into degrees.
        b.AddBox({std::cos(a) * r, std::sin(a) * r, 0.02f + 0.02f * static_cast<float>(i % 2)},
                 {0.05f, 0.05f, 0.03f}, c, math::Euler(0, 0, a * 57.3f));
    }
}

// The names are the contract with whatever sets `part`, so renaming one here makes Awake fail for
// objects still using the old name. The length test comes before part[6] is read: "Impact3" gives
// surface 3, while "Impact6" and "Impact12" give null like other unknown names.
std::shared_ptr<Mesh> Make(const std::string& part) {
    MeshBuilder b;
    if (part == "Truck")
        Truck(b);
    else if (part == "TruckCover")
        TruckCover(b);
    else if (part == "Drone")
        Drone(b);
    else if (part == "DroneRotor")
        DroneRotor(b);
    else if (part == "MagazineGun")
        MagazineGun(b);
    else if (part == "Launcher")
        Launcher(b);
    else if (part == "RotaryBody")
        RotaryBody(b);
    else if (part == "RotaryBarrel")
        RotaryBarrel(b);
    else if (part == "Bullet")
        Bullet(b);
    else if (part == "Shell")
        Shell(b);
    else if (part == "Lure")
        Lure(b);
    else if (part == "StrikeMarker")
        StrikeMarker(b);
    else if (part == "LineMarker")
        LineMarker(b);
    else if (part == "Blast")
        Blast(b);
    else if (part == "BlastPuff" || part == "BlastPuffDark")
        BlastPuff(b, part == "BlastPuffDark");
    else if (part == "Spark")
        Spark(b);
    else if (part == "Smoke")
        Smoke(b);
    else if (part.size() == 7 && part.compare(0, 6, "Impact") == 0 && part[6] >= '0' &&
             part[6] <= '5')
        Impact(b, part[6] - '0');
    else
        return nullptr;
    return b.Build(part);
}

}  // namespace

// The cache keeps a mesh for the rest of the run, and callers with the same name get the same
// object, so changing a returned mesh changes it for all of them. Null results are not stored.
std::shared_ptr<Mesh> DefenseModel::Build(const std::string& part) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto it = cache.find(part);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Mesh> mesh = Make(part);
    if (mesh) cache.emplace(part, mesh);
    return mesh;
}

void DefenseModel::Visit(FieldVisitor& v) {
    GW_FIELD(v, part);
    GW_FIELD(v, unlit);
    GW_FIELD(v, keepsColour);
}

void DefenseModel::Awake() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    // A renderer already on the object is reused, so its own material survives when neither flag
    // is set.
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    std::shared_ptr<Mesh> mesh = Build(part);
    if (!mesh) {
        LogError("DefenseModel: no part named \"" + part + "\" on " + gameObject()->name);
        return;
    }
    renderer->mesh = mesh;
    // Overrides whatever shadow setting the renderer had.
    renderer->castShadows = false;
    if (unlit || keepsColour) {
        // One shared material per kind: the parts take their colours from the mesh.
        static std::shared_ptr<Material> looks[2][2];
        // Indexed by both flags, so an unlit part that keeps its colour never shares a material
        // with one that does not. Changing a material here affects the other parts of that kind.
        std::shared_ptr<Material>& look = looks[unlit ? 1 : 0][keepsColour ? 1 : 0];
        if (!look) {
            look = Material::Colored(Color::White(), unlit ? shaders::kUnlit : shaders::kLit);
            if (keepsColour) look->SetFloat("_KeepColour", 1.f);
        }
        renderer->SetSharedMaterial(look);
    }
}

GW_REGISTER_COMPONENT(DefenseModel);

}  // namespace gw
