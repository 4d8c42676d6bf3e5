/*
 * Builds survivor content from code: mark and halo pictures, skin, fabric and face detail
 * textures, and the data that places marks on a body, plus hair gradients, luggage prefab paths
 * and speech line keys. Pictures go through one painter, which calls a small colour function per
 * pixel, with variation coming from a seeded hash. ScarDefinitions joins the parts: for each mark
 * kind it fetches the cached picture and halo, then works out an overlay transform for each spot
 * in a shared table. Texture getters paint on first use and keep the result in function-local
 * statics, so later calls hand out the same texture objects.
 */
#include "game/survivors/SurvivorContent.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace gw {

namespace {

// Side of a mark picture in pixels. PossibleMarkD groups pixels in blocks of 4, so at 64 it has 16
// by 16 cells; another size would change its grain.
constexpr int kMarkSize = 64;

/// A small deterministic hash, so generated pictures are the same on every run.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so large or negative coordinates still give a
    // well-defined, repeatable value. Changing a multiplier or a seed passed in moves the dots,
    // veins and grain of the pictures that use it.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, and the result runs from 0 to 1 with both ends
    // possible.
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

// The edges may be given in falling order, which most callers here use to get 1 inside a shape and
// 0 outside. Smooth(0.85, 0.25, r) is 0 at r = 0.85, 0.5 at r = 0.55 and 1 from r = 0.25 inwards.
// The two edges must differ, because their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = math::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    // t is how far along the segment the nearest point lies, held to the ends by the clamp. The
    // floor of 1e-6 keeps a segment of zero length from dividing by zero; t is then 0 and the
    // distance is measured to a.
    const float t = math::Clamp01(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f));
    return glm::length(p - (a + ab * t));
}

/// A picture from a function of the point p in [-1, 1]^2 returning colour and alpha.
std::shared_ptr<Texture2D> Paint(int w, int h, const std::string& name, TextureWrapMode wrap,
                                 const std::function<Color(Vector2, int, int)>& f) {
    // The callback runs once per pixel, row by row, before this function returns. It receives p
    // for shapes that scale with the picture and the raw pixel indices for grain and patterns.
    auto t = Texture2D::Create(w, h);
    t->name = name;
    t->wrapMode = wrap;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, so p never quite reaches the border: with w = 64, x = 0
            // gives -0.984 and x = 63 gives 0.984.
            const Vector2 p((x + 0.5f) / w * 2.f - 1.f, (y + 0.5f) / h * 2.f - 1.f);
            t->SetPixel(x, y, f(p, x, y));
        }
    // Apply comes after the last SetPixel, so the finished picture is handed over once and not
    // pixel by pixel.
    t->Apply();
    return t;
}

// The clamp lets callers multiply or add coverage freely without leaving the 0 to 1 range.
Color WithAlpha(Color c, float a) {
    c.a = math::Clamp01(a);
    return c;
}

// Branching lines from the centre: veins.
float Branches(Vector2 p, int seed, float width) {
    float d = 1e9f;
    for (int i = 0; i < 5; ++i) {
        // Branches start a fifth of a turn apart and shift by at most 0.15 of a turn, so one never
        // passes the next. The second argument of Hash serves as a channel number, which keeps
        // this shift independent of the bend below.
        const float a = (i / 5.f + Hash(i, 1, seed) * 0.15f) * 2.f * math::kPi;
        const Vector2 mid(std::cos(a) * 0.45f, std::sin(a) * 0.45f);
        // The outer half bends by up to 0.7 radians either way. The two pieces are 0.45 and 0.4
        // long, so a vein ends at most 0.85 from the centre, inside the picture.
        const float a2 = a + (Hash(i, 2, seed) - 0.5f) * 1.4f;
        const Vector2 end = mid + Vector2(std::cos(a2), std::sin(a2)) * 0.4f;
        d = std::min(d, SegmentDistance(p, Vector2(0), mid));
        d = std::min(d, SegmentDistance(p, mid, end));
    }
    // Fully opaque within 0.4 of the width from a centre line and gone at the full width; a width
    // of 0.1 is solid to 0.04.
    return Smooth(width, width * 0.4f, d);
}

// Dots at fixed pseudo-random places inside `spread`.
float Dots(Vector2 p, int count, float radius, float spread, int seed) {
    float a = 0.f;
    for (int i = 0; i < count; ++i) {
        const Vector2 c((Hash(i, 7, seed) * 2.f - 1.f) * spread,
                        (Hash(i, 9, seed) * 2.f - 1.f) * spread);
        // Taking the maximum instead of a sum keeps overlapping dots at the strength of one dot.
        // The centre may lie up to spread from the middle on each axis, so spread + radius has to
        // stay below 1 for dots not to be cut off.
        a = std::max(a, Smooth(radius, radius * 0.5f, glm::length(p - c)));
    }
    return a;
}

// Paints one mark afresh at each call; MarkTexture does the caching. Each picture fades to zero
// alpha before its border. That must hold for new marks too, since Clamp repeats the edge pixels
// outside [0, 1] and a coloured edge would smear across the body.
std::shared_ptr<Texture2D> MakeMark(MarkKind kind) {
    const std::string name = "Mark" + std::to_string(static_cast<int>(kind));
    const auto clamp = TextureWrapMode::Clamp;
    switch (kind) {
        // Not-infector marks: soft, round, skin-toned or bruise-coloured.
        case MarkKind::NotInfectorMarkA:  // a bruise
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                // Stretching y by 1.25 makes the round spot wider than tall: it ends at 0.85
                // sideways but at 0.68 up and down.
                const float r = glm::length(p * Vector2(1.f, 1.25f));
                return WithAlpha({0.38f, 0.22f, 0.45f}, Smooth(0.85f, 0.25f, r) * 0.8f);
            });
        case MarkKind::NotInfectorMarkB:  // freckles
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                return WithAlpha({0.45f, 0.28f, 0.16f}, Dots(p, 14, 0.1f, 0.7f, 3) * 0.85f);
            });
        case MarkKind::NotInfectorMarkC:  // an old stitched scar
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                // The first product is the long seam along y = 0. The loop lays seven short
                // stitches across it, from x = -0.6 to 0.6 in steps of 0.2.
                float a = Smooth(0.13f, 0.05f, std::fabs(p.y)) * Smooth(0.8f, 0.7f, std::fabs(p.x));
                for (int i = -3; i <= 3; ++i)
                    a = std::max(a, Smooth(0.05f, 0.02f, std::fabs(p.x - i * 0.2f)) *
                                        Smooth(0.22f, 0.18f, std::fabs(p.y)));
                return WithAlpha({0.62f, 0.3f, 0.3f}, a);
            });
        case MarkKind::NotInfectorMarkD:  // a heat rash
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                const float r = glm::length(p);
                return WithAlpha({0.85f, 0.42f, 0.38f},
                                 Dots(p, 30, 0.07f, 0.75f, 11) * Smooth(0.9f, 0.5f, r) * 0.7f);
            });
        // Possible marks: rings and lines, yellow-green.
        case MarkKind::PossibleMarkA:  // a ring lesion
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                const float r = glm::length(p);
                // The distance to the circle of radius 0.55 is what fades, so the middle stays
                // clear and the ring ends at 0.69 on the outside.
                return WithAlpha({0.68f, 0.62f, 0.22f},
                                 Smooth(0.14f, 0.05f, std::fabs(r - 0.55f)) * 0.95f);
            });
        case MarkKind::PossibleMarkB:  // blisters: small rings
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                float a = 0.f;
                for (int i = 0; i < 5; ++i) {
                    const Vector2 c((Hash(i, 3, 21) * 2.f - 1.f) * 0.55f,
                                    (Hash(i, 5, 21) * 2.f - 1.f) * 0.55f);
                    // Each blister is a circle of radius 0.16 whose line fades out 0.07 further.
                    // With centres at most 0.55 off on each axis, the rings reach 0.78.
                    a = std::max(a, Smooth(0.07f, 0.02f, std::fabs(glm::length(p - c) - 0.16f)));
                }
                return WithAlpha({0.8f, 0.75f, 0.35f}, a);
            });
        case MarkKind::PossibleMarkC:  // a web of green veins
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                return WithAlpha({0.3f, 0.45f, 0.3f}, Branches(p, 5, 0.06f) * 0.9f);
            });
        case MarkKind::PossibleMarkD:  // a crusted scab: a square patch
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int x, int y) {
                // The larger of the two axis distances is constant along a square, which gives the
                // patch its straight sides.
                const float box = std::max(std::fabs(p.x), std::fabs(p.y));
                return WithAlpha({0.55f, 0.45f, 0.18f},
                                 Smooth(0.62f, 0.5f, box) * (0.6f + 0.4f * Hash(x / 4, y / 4, 31)));
            });
        // Definite marks: jagged and star-like, dark red to black.
        case MarkKind::DefiniteMarkA:  // a bite: two arcs of teeth marks
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                float a = 0.f;
                for (int i = 0; i < 7; ++i) {
                    // Seven teeth spread from 27 to 153 degrees. The middle one, i = 3, is at 90
                    // degrees and gives up = (0, 0.4) and down = (0, -0.4), so the two arcs face
                    // each other across a gap.
                    const float ang = math::kPi * (0.15f + 0.7f * i / 6.f);
                    const Vector2 up(std::cos(ang) * 0.6f, std::sin(ang) * 0.45f - 0.05f);
                    const Vector2 down(std::cos(ang) * 0.6f, -std::sin(ang) * 0.45f + 0.05f);
                    a = std::max(a, Smooth(0.12f, 0.05f,
                                           std::min(glm::length(p - up), glm::length(p - down))));
                }
                return WithAlpha({0.42f, 0.04f, 0.05f}, a);
            });
        case MarkKind::DefiniteMarkB:  // an open wound: a ragged star with a black core
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                const float r = glm::length(p);
                const float ang = std::atan2(p.y, p.x);
                // The outline radius varies with the angle between 0.25 and 0.75. The factors 7
                // and 13 must stay whole numbers, or the outline would jump where atan2 goes from
                // pi to -pi.
                const float edge =
                    0.5f + 0.18f * std::sin(7.f * ang) + 0.07f * std::sin(13.f * ang + 1.f);
                // The core scales with the outline. Where edge is 0.5 it is darkest up to r = 0.1
                // and has given way to red by r = 0.3.
                const float core = Smooth(edge * 0.6f, edge * 0.2f, r);
                const Color c{0.45f * (1.f - core), 0.03f, 0.03f};
                return WithAlpha(c, Smooth(edge, edge - 0.08f, r));
            });
        case MarkKind::DefiniteMarkC:  // black necrotic veins, spiky
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                const float r = glm::length(p);
                return WithAlpha({0.08f, 0.05f, 0.08f},
                                 std::max(Branches(p, 17, 0.1f), Smooth(0.25f, 0.15f, r)));
            });
        case MarkKind::DefiniteMarkD:  // boils: dark bumps with red rims
            return Paint(kMarkSize, kMarkSize, name, clamp, [](Vector2 p, int, int) {
                float core = 0.f, rim = 0.f;
                for (int i = 0; i < 4; ++i) {
                    const Vector2 c((Hash(i, 13, 41) * 2.f - 1.f) * 0.45f,
                                    (Hash(i, 17, 41) * 2.f - 1.f) * 0.45f);
                    const float d = glm::length(p - c);
                    core = std::max(core, Smooth(0.17f, 0.1f, d));
                    rim = std::max(rim, Smooth(0.3f, 0.17f, d));
                }
                // rim is never below core, as its ramp lies further out. At the centre both are 1
                // and red is 0.15; at d = 0.17 core has dropped to 0 while rim is still 1, so red
                // peaks at 0.6.
                const Color c{0.15f + 0.45f * (rim - core), 0.02f, 0.08f};
                return WithAlpha(c, rim);
            });
    }
    // Reached only for a value that matches no case. MarkTexture would then store null and try
    // again on the next call.
    return nullptr;
}

// Category 1 gives the weaker yellow glow and any other number the stronger red one. Category 0 is
// filtered out by MarkHalo before it gets here.
std::shared_ptr<Texture2D> MakeHalo(int category) {
    const Color tint = category == 1 ? Color{0.85f, 0.8f, 0.35f} : Color{0.75f, 0.15f, 0.12f};
    const float strength = category == 1 ? 0.25f : 0.4f;
    return Paint(32, 32, category == 1 ? "HaloPossible" : "HaloDefinite", TextureWrapMode::Clamp,
                 [tint, strength](Vector2 p, int, int) {
                     return WithAlpha(tint, Smooth(1.f, 0.2f, glm::length(p)) * strength);
                 });
}

// ---- placements ----

// Where marks may go, shared by every kind (the index is the list position). The body's
// pictures are laid out as an atlas: the torso above v = 0.5, the arms in [0.25, 0.5] (left
// half the left arm), the legs below 0.25; the head has a picture of its own whose front
// faces u = 0.25.
struct PlacementSpot {
    const char* name;
    PaintType type;
    Vector2 centre;       // in the part's picture
    Vector2 metresPerUv;  // how big one unit of the picture is on the model
};

constexpr float kTorsoU = 1.0f, kTorsoV = 1.25f;  // circumference, height over half the picture
constexpr float kArmU = 0.63f, kArmV = 2.6f;
constexpr float kLegU = 0.94f, kLegV = 3.6f;
constexpr float kHeadU = 0.7f, kHeadV = 0.35f;

// MakePlacement stores the list position as the index, so reordering or inserting rows renumbers
// the spots after them; adding at the end keeps existing indices. The centre must lie in the
// region of its paint type, for example v above 0.5 for Body1.
const PlacementSpot kSpots[] = {
    {"ChestLeft", PaintType::Body1, {0.29f, 0.86f}, {kTorsoU, kTorsoV}},   // 0
    {"ChestRight", PaintType::Body1, {0.21f, 0.86f}, {kTorsoU, kTorsoV}},  // 1
    {"Belly", PaintType::Body1, {0.25f, 0.68f}, {kTorsoU, kTorsoV}},       // 2
    {"UpperArmLeft", PaintType::Body2, {0.2f, 0.44f}, {kArmU, kArmV}},     // 3
    {"ThighLeft", PaintType::Body3, {0.125f, 0.19f}, {kLegU, kLegV}},      // 4
    {"ForearmLeft", PaintType::Body2, {0.175f, 0.31f}, {kArmU, kArmV}},    // 5
    {"ThighRight", PaintType::Body3, {0.625f, 0.19f}, {kLegU, kLegV}},     // 6
    {"UpperArmRight", PaintType::Body2, {0.55f, 0.44f}, {kArmU, kArmV}},   // 7
    {"ShinRight", PaintType::Body3, {0.625f, 0.07f}, {kLegU, kLegV}},      // 8
    {"Back", PaintType::Body1, {0.75f, 0.82f}, {kTorsoU, kTorsoV}},        // 9
    {"ForearmRight", PaintType::Body2, {0.6f, 0.31f}, {kArmU, kArmV}},     // 10
    {"CheekLeft", PaintType::Face, {0.31f, 0.44f}, {kHeadU, kHeadV}},      // 11
    {"Forehead", PaintType::Face, {0.25f, 0.68f}, {kHeadU, kHeadV}},       // 12
    {"CheekRight", PaintType::Face, {0.19f, 0.44f}, {kHeadU, kHeadV}},     // 13
};

const char* PropertyOf(PaintType type, bool halo) {
    switch (type) {
        case PaintType::Body1:
            return halo ? "_MarkBody1Halo" : "_MarkBody1";
        case PaintType::Body2:
            return halo ? "_MarkBody2Halo" : "_MarkBody2";
        case PaintType::Body3:
            return halo ? "_MarkBody3Halo" : "_MarkBody3";
        case PaintType::Face:
            return halo ? "_MarkFaceHalo" : "_MarkFace";
    }
    // Fallback for a value outside the cases above; it ignores halo.
    return "_MarkBody1";
}

/// The placement of a mark `size` metres across at a spot: the mark picture fills
/// [0, 1] of the overlay coordinates uv * scale + offset, centred on the spot.
ScarPlacement MakePlacement(const PlacementSpot& spot, int index, float size) {
    ScarPlacement p;
    p.name = spot.name;
    p.paintType = spot.type;
    p.index = index;
    p.mainTextureProperty = PropertyOf(spot.type, false);
    p.secondTextureProperty = PropertyOf(spot.type, true);
    // Dividing metres per picture unit by the mark's size tells how many marks would fit across
    // the picture. The two axes differ, so separate scales keep the mark undistorted. ChestLeft at
    // 0.1 m gives a scale of (10, 12.5).
    p.scale = Vector2(spot.metresPerUv.x / size, spot.metresPerUv.y / size);
    // Solves centre * scale + offset = 0.5. For ChestLeft at 0.1 m the offset is (0.5 - 2.9, 0.5 -
    // 10.75) = (-2.4, -10.25).
    const Vector2 offset = Vector2(0.5f) - spot.centre * p.scale;
    // A little play along both axes so two survivors never look stamped.
    p.randomX = true;
    // Offsets count in mark widths, so 0.25 shifts a 0.1 m mark by at most 2.5 cm, whatever the
    // spot's scale.
    p.xRange = {offset.x - 0.25f, offset.x + 0.25f};
    p.randomY = true;
    p.yRange = {offset.y - 0.2f, offset.y + 0.2f};
    return p;
}

struct KindSpec {
    MarkKind kind;
    std::vector<PaintType> types;
    float size;  // metres
};

}  // namespace

std::shared_ptr<Texture2D> SurvivorContent::MarkTexture(MarkKind kind) {
    // Filled without a lock, like the other caches below, so calls must not overlap across
    // threads. Callers share the texture objects, and a change to one shows up wherever it is
    // used.
    static std::map<MarkKind, std::shared_ptr<Texture2D>> cache;
    auto& slot = cache[kind];
    if (!slot) slot = MakeMark(kind);
    return slot;
}

std::shared_ptr<Texture2D> SurvivorContent::MarkHalo(MarkKind kind) {
    // Relies on the enumerators being numbered in groups of four: 0 to 3 have no halo, 4 to 7
    // share the first and 8 to 11 the second. A kind of 12 or more would index past the three
    // slots, so adding kinds means revisiting this division and the array.
    const int category = static_cast<int>(kind) / 4;
    if (category == 0) return nullptr;
    static std::shared_ptr<Texture2D> halos[3];
    if (!halos[category]) halos[category] = MakeHalo(category);
    return halos[category];
}

std::vector<ScarData> SurvivorContent::ScarDefinitions() {
    using P = PaintType;
    // Every kind keeps a placement for each allowed paint type; the tutorial's definite
    // MarkB may only go on the arms (Body2), where both templates keep placements free of
    // the day-one exclusions.
    const KindSpec specs[] = {
        {MarkKind::NotInfectorMarkA, {P::Body1, P::Body2, P::Body3}, 0.12f},
        {MarkKind::NotInfectorMarkB, {P::Body2, P::Face}, 0.08f},
        {MarkKind::NotInfectorMarkC, {P::Body1, P::Body3, P::Face}, 0.1f},
        {MarkKind::NotInfectorMarkD, {P::Body1, P::Body2, P::Face}, 0.1f},
        {MarkKind::PossibleMarkA, {P::Body1, P::Body2, P::Body3}, 0.09f},
        {MarkKind::PossibleMarkB, {P::Body2, P::Body3, P::Face}, 0.09f},
        {MarkKind::PossibleMarkC, {P::Body1, P::Body2}, 0.12f},
        {MarkKind::PossibleMarkD, {P::Body1, P::Body3, P::Face}, 0.07f},
        {MarkKind::DefiniteMarkA, {P::Body2, P::Body3, P::Face}, 0.09f},
        {MarkKind::DefiniteMarkB, {P::Body1, P::Body2, P::Body3}, 0.1f},
        {MarkKind::DefiniteMarkC, {P::Body1, P::Body2, P::Face}, 0.12f},
        {MarkKind::DefiniteMarkD, {P::Body2, P::Body3}, 0.1f},
    };
    // The list is built anew at each call, so callers may alter their copy; only the textures
    // behind it are shared.
    std::vector<ScarData> out;
    for (const KindSpec& markKind : specs) {
        ScarData scar;
        scar.kind = markKind.kind;
        scar.allowedPaintTypes = markKind.types;
        scar.mainTexture = MarkTexture(markKind.kind);
        scar.secondTexture = MarkHalo(markKind.kind);
        // A 0.08 m mark becomes 0.048 m on the face. The size goes into the overlay scale, so the
        // picture itself stays the same.
        const float faceScale = 0.6f;  // faces are small; marks there too
        // All spots are added, even those whose paint type the kind does not allow;
        // allowedPaintTypes carries that limit. An index therefore means the same spot for each
        // kind.
        for (int i = 0; i < static_cast<int>(std::size(kSpots)); ++i)
            scar.placements.push_back(MakePlacement(
                kSpots[i], i,
                kSpots[i].type == P::Face ? markKind.size * faceScale : markKind.size));
        out.push_back(std::move(scar));
    }
    return out;
}

std::vector<std::shared_ptr<Texture2D>> SurvivorContent::FaceDetailTextures() {
    static std::vector<std::shared_ptr<Texture2D>> cache;
    // An empty list means not painted yet. The return copies the vector but not the textures.
    if (!cache.empty()) return cache;
    // The head picture spans the whole sphere: u around (front at 0.25), v bottom to top.
    auto face = [](const std::string& name, const std::function<float(Vector2)>& alpha,
                   Color colour) {
        return Paint(128, 64, name, TextureWrapMode::Repeat, [alpha, colour](Vector2 p, int, int) {
            const Vector2 uv((p.x + 1.f) * 0.5f, (p.y + 1.f) * 0.5f);
            return WithAlpha(colour, alpha(uv));
        });
    };
    // One unit of u covers twice as many pixels as one of v in the 128 by 64 picture. Doubling u
    // before measuring keeps spots round: the mole's radius of 0.012 is 0.77 pixels either way.
    const Vector2 aspect(2.f, 1.f);
    cache.push_back(face("FaceFreckles",
                         [aspect](Vector2 uv) {
                             float a = 0.f;
                             for (int i = 0; i < 16; ++i) {
                                 const Vector2 c(0.25f + (Hash(i, 1, 51) - 0.5f) * 0.12f,
                                                 0.47f + (Hash(i, 2, 51) - 0.5f) * 0.08f);
                                 a = std::max(
                                     a, Smooth(0.008f, 0.003f, glm::length((uv - c) * aspect)));
                             }
                             return a * 0.6f;
                         },
                         {0.5f, 0.3f, 0.18f}));
    cache.push_back(face("FaceWrinkles",
                         [](Vector2 uv) {
                             float a = 0.f;
                             for (int i = 0; i < 3; ++i) {
                                 // Three lines at v = 0.66, 0.695 and 0.73, each waving by 0.01.
                                 // The second factor below ends them within 0.07 of the front, u =
                                 // 0.25.
                                 const float y = 0.66f + i * 0.035f + 0.01f * std::sin(uv.x * 80.f);
                                 a = std::max(a, Smooth(0.006f, 0.002f, std::fabs(uv.y - y)) *
                                                     Smooth(0.07f, 0.05f, std::fabs(uv.x - 0.25f)));
                             }
                             return a * 0.45f;
                         },
                         {0.45f, 0.3f, 0.25f}));
    cache.push_back(face("FaceEyeBags",
                         [aspect](Vector2 uv) {
                             float a = 0.f;
                             for (float x : {0.205f, 0.295f}) {
                                 const Vector2 d = (uv - Vector2(x, 0.5f)) * aspect;
                                 // The two spots sit 0.045 either side of the front. Multiplying v
                                 // by 2.2 flattens them to about 0.02 in u by 0.018 in v from the
                                 // centre.
                                 a = std::max(
                                     a, Smooth(0.04f, 0.015f, glm::length(d * Vector2(1.f, 2.2f))));
                             }
                             return a * 0.35f;
                         },
                         {0.35f, 0.22f, 0.28f}));
    cache.push_back(face("FaceStubble",
                         [](Vector2 uv) {
                             // The product of three ramps limits the stubble to a patch: full
                             // strength for v between 0.28 and 0.38, nothing below 0.24 or above
                             // 0.42. About two cells in five are then dark and the rest faint.
                             const float zone = Smooth(0.08f, 0.05f, std::fabs(uv.x - 0.25f)) *
                                                Smooth(0.42f, 0.38f, uv.y) *
                                                Smooth(0.24f, 0.28f, uv.y);
                             return zone * (Hash(static_cast<int>(uv.x * 400),
                                                 static_cast<int>(uv.y * 300), 61) > 0.6f
                                                ? 0.5f
                                                : 0.1f);
                         },
                         {0.2f, 0.16f, 0.14f}));
    cache.push_back(face(
        "FaceMole",
        [aspect](Vector2 uv) {
            return Smooth(0.012f, 0.006f, glm::length((uv - Vector2(0.3f, 0.42f)) * aspect)) * 0.8f;
        },
        {0.25f, 0.14f, 0.1f}));
    return cache;
}

std::vector<std::shared_ptr<Texture2D>> SurvivorContent::SkinTextures() {
    static std::vector<std::shared_ptr<Texture2D>> cache;
    if (!cache.empty()) return cache;
    // Close tones (head and body choose their pictures on their own), different grain.
    const Color tones[] = {{0.92f, 0.76f, 0.64f}, {0.89f, 0.73f, 0.61f}, {0.9f, 0.74f, 0.6f}};
    for (int i = 0; i < 3; ++i) {
        const Color tone = tones[i];
        cache.push_back(Paint(32, 32, "Skin" + std::to_string(i), TextureWrapMode::Repeat,
                              [tone, i](Vector2, int x, int y) {
                                  // One offset of at most 0.025 goes to all three channels, so the
                                  // grain changes brightness while the tone stays nearly the same.
                                  // With these tones the sums remain between 0 and 1.
                                  const float n = (Hash(x, y, 70 + i) - 0.5f) * 0.05f;
                                  return Color{tone.r + n, tone.g + n, tone.b + n, 1.f};
                              }));
    }
    return cache;
}

std::vector<std::shared_ptr<Texture2D>> SurvivorContent::FabricTextures(int palette) {
    static std::map<int, std::vector<std::shared_ptr<Texture2D>>> cache;
    // Keyed by the number as passed, not by the clamped row. Palette 7 thus gets its own list,
    // painted from row 3.
    auto& list = cache[palette];
    if (!list.empty()) return list;
    // Muted, worn colours: survivors have been on the road.
    static const Color palettes[][4] = {
        {{0.55f, 0.2f, 0.18f},
         {0.25f, 0.35f, 0.5f},
         {0.4f, 0.45f, 0.3f},
         {0.75f, 0.72f, 0.62f}},  // shirts
        {{0.2f, 0.25f, 0.38f},
         {0.35f, 0.3f, 0.25f},
         {0.25f, 0.25f, 0.25f},
         {0.42f, 0.4f, 0.3f}},  // trousers
        {{0.3f, 0.22f, 0.15f},
         {0.15f, 0.15f, 0.15f},
         {0.45f, 0.35f, 0.25f},
         {0.3f, 0.35f, 0.3f}},  // jackets, shoes
        {{0.6f, 0.55f, 0.2f},
         {0.3f, 0.4f, 0.25f},
         {0.5f, 0.15f, 0.15f},
         {0.2f, 0.2f, 0.3f}},  // accessories
    };
    const int row = std::clamp(palette, 0, 3);
    for (int i = 0; i < 4; ++i) {
        const Color base = palettes[row][i];
        // Adding the row shifts the order between palettes: row 0 starts with plain, row 1 with
        // stripes and row 2 with checks.
        const int pattern = (i + row) % 3;  // plain, stripes, checks
        list.push_back(Paint(32, 32, "Fabric" + std::to_string(row) + "_" + std::to_string(i),
                             TextureWrapMode::Repeat, [base, pattern, i](Vector2, int x, int y) {
                                 // Weave noise of up to 4 percent either way; the patterns below
                                 // multiply onto it, so the grain stays visible inside the dark
                                 // parts.
                                 float k = 1.f + (Hash(x, y, 90 + i) - 0.5f) * 0.08f;
                                 // Bands four rows deep, every second one darkened. The 32 rows
                                 // hold four whole repeats, so the stripes meet when the texture
                                 // tiles.
                                 if (pattern == 1 && (y / 4) % 2 == 0) k *= 0.8f;
                                 // Cells of six pixels, dark where the cell indices add up to an
                                 // even number: pixel (1, 2) is dark, while (7, 2) is not.
                                 if (pattern == 2 && ((x / 6) + (y / 6)) % 2 == 0) k *= 0.82f;
                                 return Color{base.r * k, base.g * k, base.b * k, 1.f};
                             }));
    }
    return list;
}

// Each gradient starts at the natural colour at 0 and ends in grey or white at 1.
std::vector<ColourGradient> SurvivorContent::HairGradients() {
    const Color grey{0.72f, 0.72f, 0.7f}, white{0.9f, 0.9f, 0.88f};
    return {
        {{{0.f, {0.06f, 0.05f, 0.05f}}, {1.f, grey}}},  // black
        {{{0.f, {0.28f, 0.18f, 0.1f}}, {1.f, grey}}},   // brown
        {{{0.f, {0.78f, 0.66f, 0.4f}}, {1.f, white}}},  // blond
        {{{0.f, {0.55f, 0.22f, 0.1f}}, {1.f, grey}}},   // red
        {{{0.f, {0.16f, 0.1f, 0.06f}}, {1.f, white}}},  // dark brown
    };
}

std::vector<std::string> SurvivorContent::ItemTemplates(ItemClass itemClass) {
    const char* folder = itemClass == ItemClass::Contraband      ? "Contraband"
                         : itemClass == ItemClass::InfectionSign ? "Sign"
                                                                 : "Ordinary";
    // Any class other than the two named counts as ordinary. The counts must match the numbered
    // prefabs: contraband yields Contraband0.json to Contraband5.json, and nothing here checks
    // that a file exists.
    const int count = itemClass == ItemClass::Contraband      ? 6
                      : itemClass == ItemClass::InfectionSign ? 4
                                                              : 8;
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::string("prefabs/Luggage/") + folder + std::to_string(i) + ".json");
    return out;
}

std::vector<SpeechLine> SurvivorContent::Lines(std::string_view set) {
    std::vector<SpeechLine> out;
    for (int i = 0; i < kLinesPerSet; ++i) {
        SpeechLine line;
        line.speaksOnPanel = false;  // the survivor speaks it in its own voice
        // The set name goes in unchanged, so its spelling and case must match the text table. A
        // set "A" gives SURVIVOR_A_0, SURVIVOR_A_1 and so on up to kLinesPerSet - 1.
        line.textKey = "SURVIVOR_" + std::string(set) + "_" + std::to_string(i);
        line.voice = 0;  // voiceClip male; a woman speaks the alternative voice
        out.push_back(line);
    }
    return out;
}

}  // namespace gw
