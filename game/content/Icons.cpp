/*
 * Draws the named icons in code, as white pixels whose alpha comes from signed distances. Shapes()
 * turns a name into an ordered list of shapes to add or cut, Draw() folds their coverage into one
 * alpha per pixel, and RegisterAll() stores the result for each name the library lacks. A new icon
 * needs an entry in both Shapes() and Names(): without the first Draw() returns null, without the
 * second it is not registered.
 */
#include "game/content/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/render/Sprites.h"

namespace gw::icons {
namespace {

// Icons are drawn in a unit square, y up, from a few shapes each: every shape is a signed
// distance (negative inside) that either adds to the picture or cuts out of it, in order.
struct P {
    float x, y;
};
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
float Len(P a) {
    return std::sqrt(Dot(a, a));
}

using Distance = std::function<float(P)>;

struct Shape {
    Distance distance;
    bool cut = false;
};

// Turns the sample point backwards, which has the same effect as turning the shape forwards:
// positive degrees turn a shape anticlockwise. For 90 degrees about (0.5, 0.5), the point (0.5,
// 0.9) is looked up at (0.9, 0.5).
P Turn(P p, P centre, float degrees) {
    const float a = -degrees * 3.14159265f / 180.f;
    const P d = p - centre;
    return {centre.x + d.x * std::cos(a) - d.y * std::sin(a),
            centre.y + d.x * std::sin(a) + d.y * std::cos(a)};
}

Distance Circle(P c, float r) {
    // These closures outlive the call that makes them, so they capture their parameters by value.
    return [=](P p) { return Len(p - c) - r; };
}

// A box of half-size (hx, hy) with corners rounded by r, turned by `degrees` about its centre.
Distance Box(P c, float hx, float hy, float r = 0.f, float degrees = 0.f) {
    return [=](P p) {
        if (degrees != 0.f) p = Turn(p, c, degrees);
        // Measures against an inner box smaller by r on each side; taking r off at the end grows
        // it back with round corners. The radius should therefore not exceed the smaller
        // half-size.
        const float qx = std::abs(p.x - c.x) - hx + r, qy = std::abs(p.y - c.y) - hy + r;
        const float outside = Len({std::max(qx, 0.f), std::max(qy, 0.f)});
        // One of the first two terms is always 0: the first counts outside the inner box, the
        // second inside it. At the centre of a 0.34 by 0.14 box with r = 0.06, qx = -0.28 and qy =
        // -0.08, so the result is -0.08 - 0.06 = -0.14, the depth to the nearest side.
        return outside + std::min(std::max(qx, qy), 0.f) - r;
    };
}

// A stroke of half-width t from a to b with round ends.
Distance Line(P a, P b, float t) {
    return [=](P p) {
        const P ab = b - a, ap = p - a;
        // The share of the way from a to b where the stroke is nearest to p. Clamping it to the
        // end points is what rounds the ends. The two points must differ, or this divides 0 by 0.
        const float h = std::clamp(Dot(ap, ab) / Dot(ab, ab), 0.f, 1.f);
        return Len({ap.x - ab.x * h, ap.y - ab.y * h}) - t;
    };
}

// Any simple polygon, its points in order.
Distance Polygon(std::vector<P> points, float scale = 1.f, P about = {0.5f, 0.5f}) {
    // Scaling the points in advance lets one outline serve for smaller copies inside itself, as
    // the shield does. The list must not be empty, since the closure reads points[0].
    for (P& q : points) q = {about.x + (q.x - about.x) * scale, about.y + (q.y - about.y) * scale};
    return [points = std::move(points)](P p) {
        // Kept as a squared distance through the loop, so only one square root is needed at the
        // end.
        float d = Dot(p - points[0], p - points[0]);
        float sign = 1.f;
        // j trails i and starts at the last point, so the closing edge is included and the first
        // point need not be repeated.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const P e = points[j] - points[i], w = p - points[i];
            const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
            const P b{w.x - e.x * h, w.y - e.y * h};
            d = std::min(d, Dot(b, b));
            // Counts the edges crossed by a ray from p: all three true is a crossing of a rising
            // edge, all three false of a falling one. Each crossing flips the sign, so an odd
            // number leaves it negative, inside. Using >= at one end and < at the other counts a
            // shared corner once, and the points may run either way round.
            const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape Add(Distance d) {
    return {std::move(d), false};
}
Shape Cut(Distance d) {
    return {std::move(d), true};
}

// The order within each list matters wherever a cut is involved: a cut removes only what stands
// before it, and a shape added later can fill the hole again.
std::vector<Shape> Shapes(const std::string& name) {
    if (name == "Multitool")  // a thermometer gun: barrel with its reading window, grip, trigger
        return {Add(Box({0.55f, 0.64f}, 0.34f, 0.14f, 0.06f)),
                Add(Box({0.36f, 0.36f}, 0.085f, 0.2f, 0.04f, -14.f)),
                Add(Box({0.92f, 0.64f}, 0.05f, 0.1f, 0.02f)),
                Add(Line({0.5f, 0.46f}, {0.54f, 0.38f}, 0.03f)),
                Cut(Box({0.6f, 0.66f}, 0.16f, 0.065f, 0.02f))};
    if (name == "RevealLamp")  // a torch casting its beam
        return {Add(Box({0.32f, 0.5f}, 0.22f, 0.085f, 0.03f)),
                Add(Polygon({{0.52f, 0.41f}, {0.68f, 0.34f}, {0.68f, 0.66f}, {0.52f, 0.59f}})),
                Cut(Box({0.3f, 0.5f}, 0.05f, 0.03f, 0.015f)),
                Add(Line({0.76f, 0.5f}, {0.93f, 0.5f}, 0.028f)),
                Add(Line({0.75f, 0.64f}, {0.88f, 0.79f}, 0.028f)),
                Add(Line({0.75f, 0.36f}, {0.88f, 0.21f}, 0.028f))};
    // The pulse lines come after the screen is cut, so they show inside the hole; the two round
    // buttons are cut out of the body last.
    if (name == "Detector")  // a hand set with an aerial, its screen showing a pulse
        return {Add(Box({0.48f, 0.42f}, 0.25f, 0.32f, 0.06f)),
                Add(Line({0.62f, 0.74f}, {0.74f, 0.92f}, 0.025f)),
                Add(Circle({0.75f, 0.93f}, 0.045f)),
                Cut(Box({0.48f, 0.52f}, 0.18f, 0.14f, 0.025f)),
                Add(Line({0.33f, 0.5f}, {0.41f, 0.5f}, 0.018f)),
                Add(Line({0.41f, 0.5f}, {0.46f, 0.62f}, 0.018f)),
                Add(Line({0.46f, 0.62f}, {0.52f, 0.4f}, 0.018f)),
                Add(Line({0.52f, 0.4f}, {0.56f, 0.5f}, 0.018f)),
                Add(Line({0.56f, 0.5f}, {0.63f, 0.5f}, 0.018f)),
                Cut(Circle({0.38f, 0.22f}, 0.045f)),
                Cut(Circle({0.58f, 0.22f}, 0.045f))};
    // The two circles leave a ring 0.3 - 0.21 = 0.09 wide. The handle is added after the cut, but
    // its round end stays about 0.24 from the lens centre and so does not reach into the glass.
    if (name == "Magnifier")  // a lens on a handle
        return {Add(Circle({0.42f, 0.58f}, 0.3f)), Cut(Circle({0.42f, 0.58f}, 0.21f)),
                Add(Line({0.64f, 0.36f}, {0.87f, 0.13f}, 0.07f))};
    // Each box turns about its own centre, so the window and the well are placed along the tilted
    // body by hand: the offsets (0.06, 0.1) and (-0.11, -0.19) follow its 30 degree lean. Changing
    // the angle means working them out again.
    if (name == "RapidTestKit")  // a test cassette: result window with its line, sample well
        return {Add(Box({0.5f, 0.5f}, 0.17f, 0.41f, 0.07f, -30.f)),
                Cut(Box({0.5f + 0.06f, 0.5f + 0.1f}, 0.075f, 0.11f, 0.02f, -30.f)),
                Add(Box({0.5f + 0.06f, 0.5f + 0.1f}, 0.055f, 0.014f, 0.f, -30.f)),
                Cut(Circle({0.5f - 0.11f, 0.5f - 0.19f}, 0.065f))};
    if (name == "Rifle")  // barrel, receiver with its scope, stock, grip and magazine
        return {Add(Line({0.3f, 0.6f}, {0.94f, 0.6f}, 0.028f)),
                Add(Box({0.48f, 0.56f}, 0.17f, 0.07f, 0.02f)),
                Add(Polygon({{0.05f, 0.44f}, {0.33f, 0.52f}, {0.33f, 0.62f}, {0.05f, 0.63f}})),
                Add(Box({0.4f, 0.42f}, 0.035f, 0.09f, 0.015f, 18.f)),
                Add(Box({0.56f, 0.41f}, 0.04f, 0.1f, 0.015f, -10.f)),
                Add(Line({0.42f, 0.71f}, {0.6f, 0.71f}, 0.035f))};
    if (name == "Rotary")  // three barrels round a drum, a carrying handle
        return {Add(Line({0.4f, 0.5f}, {0.94f, 0.5f}, 0.022f)),
                Add(Line({0.4f, 0.6f}, {0.94f, 0.6f}, 0.022f)),
                Add(Line({0.4f, 0.7f}, {0.94f, 0.7f}, 0.022f)),
                Add(Box({0.27f, 0.6f}, 0.17f, 0.15f, 0.05f)),
                Add(Box({0.78f, 0.6f}, 0.03f, 0.14f, 0.01f)),
                Add(Line({0.2f, 0.45f}, {0.14f, 0.26f}, 0.045f)),
                Cut(Circle({0.27f, 0.6f}, 0.06f))};
    if (name == "Launcher")  // a tube with its flared muzzle, sight and grip
        return {Add(Box({0.5f, 0.6f}, 0.4f, 0.085f, 0.03f)),
                Add(Box({0.87f, 0.6f}, 0.06f, 0.12f, 0.02f)),
                Add(Box({0.44f, 0.42f}, 0.035f, 0.1f, 0.015f, 15.f)),
                Add(Box({0.56f, 0.72f}, 0.05f, 0.045f, 0.01f)),
                Cut(Box({0.9f, 0.6f}, 0.025f, 0.07f, 0.f))};
    // The outline has inward corners, which the crossing count in Polygon() handles.
    if (name == "IconGenerator")  // a lightning bolt
        return {Add(Polygon({{0.6f, 0.94f},
                             {0.26f, 0.47f},
                             {0.47f, 0.47f},
                             {0.38f, 0.06f},
                             {0.76f, 0.57f},
                             {0.54f, 0.57f},
                             {0.68f, 0.94f}}))};
    if (name == "IconBed")  // a bed seen from the side: headboard, pillow, blanket, legs
        return {Add(Box({0.52f, 0.38f}, 0.4f, 0.07f, 0.02f)),
                Add(Box({0.13f, 0.5f}, 0.05f, 0.26f, 0.02f)),
                Add(Line({0.2f, 0.3f}, {0.2f, 0.16f}, 0.035f)),
                Add(Line({0.86f, 0.3f}, {0.86f, 0.16f}, 0.035f)),
                Add(Box({0.3f, 0.54f}, 0.1f, 0.06f, 0.05f)),
                Add(Box({0.64f, 0.51f}, 0.26f, 0.055f, 0.03f))};
    // The door is cut from 0.07 up, just below the wall's foot at 0.08, so no sliver is left under
    // it. The two slats are added afterwards, inside the opening.
    if (name == "IconStorage")  // a store house: roof, walls, a wide door
        return {Add(Polygon({{0.08f, 0.56f}, {0.5f, 0.9f}, {0.92f, 0.56f}})),
                Add(Box({0.5f, 0.33f}, 0.34f, 0.25f)), Cut(Box({0.5f, 0.24f}, 0.17f, 0.17f)),
                Add(Box({0.5f, 0.21f}, 0.13f, 0.018f)), Add(Box({0.5f, 0.3f}, 0.13f, 0.018f))};
    // The cut leaves a frame with inner corners at 0.22 and 0.78, which is where the diagonal
    // brace starts and ends.
    if (name == "IconCrate")  // a braced crate
        return {Add(Box({0.5f, 0.5f}, 0.37f, 0.37f, 0.03f)), Cut(Box({0.5f, 0.5f}, 0.28f, 0.28f)),
                Add(Line({0.22f, 0.22f}, {0.78f, 0.78f}, 0.05f)),
                Add(Line({0.22f, 0.5f}, {0.78f, 0.5f}, 0.035f))};
    if (name == "IconCapacity")  // crates stacked three high
        return {Add(Box({0.29f, 0.25f}, 0.19f, 0.16f, 0.02f)),
                Add(Box({0.71f, 0.25f}, 0.19f, 0.16f, 0.02f)),
                Add(Box({0.5f, 0.6f}, 0.19f, 0.16f, 0.02f)),
                Cut(Box({0.29f, 0.25f}, 0.12f, 0.09f)),
                Cut(Box({0.71f, 0.25f}, 0.12f, 0.09f)),
                Cut(Box({0.5f, 0.6f}, 0.12f, 0.09f)),
                Add(Box({0.29f, 0.25f}, 0.12f, 0.025f)),
                Add(Box({0.71f, 0.25f}, 0.12f, 0.025f)),
                Add(Box({0.5f, 0.6f}, 0.12f, 0.025f))};
    if (name == "IconPower")  // a mains plug on its cable
        return {Add(Box({0.5f, 0.55f}, 0.22f, 0.17f, 0.06f)),
                Add(Line({0.4f, 0.72f}, {0.4f, 0.9f}, 0.04f)),
                Add(Line({0.6f, 0.72f}, {0.6f, 0.9f}, 0.04f)),
                Add(Box({0.5f, 0.33f}, 0.09f, 0.07f, 0.02f)),
                Add(Line({0.5f, 0.28f}, {0.5f, 0.08f}, 0.035f))};
    // The cuts are as wide as the tins, so each one splits its tin into two halves with a clear
    // band between.
    if (name == "IconStock")  // stacked tins of food
        return {Add(Box({0.3f, 0.27f}, 0.17f, 0.17f, 0.03f)),
                Add(Box({0.7f, 0.27f}, 0.17f, 0.17f, 0.03f)),
                Add(Box({0.5f, 0.66f}, 0.17f, 0.17f, 0.03f)),
                Cut(Box({0.3f, 0.27f}, 0.17f, 0.02f)),
                Cut(Box({0.7f, 0.27f}, 0.17f, 0.02f)),
                Cut(Box({0.5f, 0.66f}, 0.17f, 0.02f))};
    if (name == "IconShelf")  // a shelf with boxes on its boards
        return {Add(Line({0.12f, 0.08f}, {0.12f, 0.92f}, 0.035f)),
                Add(Line({0.88f, 0.08f}, {0.88f, 0.92f}, 0.035f)),
                Add(Box({0.5f, 0.12f}, 0.38f, 0.025f)),
                Add(Box({0.5f, 0.5f}, 0.38f, 0.025f)),
                Add(Box({0.5f, 0.88f}, 0.38f, 0.025f)),
                Add(Box({0.35f, 0.64f}, 0.13f, 0.1f, 0.015f)),
                Add(Box({0.64f, 0.61f}, 0.1f, 0.07f, 0.015f)),
                Add(Box({0.5f, 0.26f}, 0.22f, 0.1f, 0.015f))};
    // One outline at three sizes: full, cut away at 78 percent to leave a rim, then filled again
    // at 50 percent.
    if (name == "IconDefense") {  // a shield with a rim and a boss
        const std::vector<P> shield{{0.5f, 0.93f}, {0.85f, 0.8f},  {0.81f, 0.42f},
                                    {0.5f, 0.07f}, {0.19f, 0.42f}, {0.15f, 0.8f}};
        return {Add(Polygon(shield)), Cut(Polygon(shield, 0.78f, {0.5f, 0.52f})),
                Add(Polygon(shield, 0.5f, {0.5f, 0.52f}))};
    }
    // An unknown name gives an empty list, which Draw() turns into null.
    return {};
}

}  // namespace

const std::vector<std::string>& Names() {
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // program.
    static const std::vector<std::string> names{
        "Multitool", "RevealLamp",  "Detector",      "Magnifier",    "RapidTestKit", "Rifle",
        "Rotary",    "Launcher",    "IconGenerator", "IconBed",      "IconStorage",  "IconStock",
        "IconShelf", "IconDefense", "IconCrate",     "IconCapacity", "IconPower"};
    return names;
}

std::shared_ptr<Texture2D> Draw(const std::string& name, int size) {
    const std::vector<Shape> shapes = Shapes(name);
    if (shapes.empty()) return nullptr;
    // Sizes below 8, zero and negative ones included, are raised to 8, so the pixel size below
    // never divides by 0.
    size = std::max(size, 8);
    auto picture = Texture2D::Create(size, size);
    picture->name = "icon " + name;
    picture->wrapMode = TextureWrapMode::Clamp;
    const float pixel = 1.f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel's centre: at size 96 the first one is at 0.5 / 96, about 0.005.
            const P p{(x + 0.5f) * pixel, (y + 0.5f) * pixel};
            float alpha = 0.f;
            for (const Shape& shape : shapes) {
                // Coverage of this pixel: a one-pixel soft edge keeps the outline smooth.
                const float cover = std::clamp(0.5f - shape.distance(p) / pixel, 0.f, 1.f);
                // An outline through the pixel's centre gives cover 0.5. Taking the larger value
                // keeps overlapping shapes from adding up past 1, while a cut caps the alpha: one
                // covering a quarter of the pixel leaves at most 0.75.
                alpha = shape.cut ? std::min(alpha, 1.f - cover) : std::max(alpha, cover);
            }
            // Pixels with no coverage are left as Create() made them.
            if (alpha > 0.f) picture->SetPixel(x, y, Color(1.f, 1.f, 1.f, alpha));
        }
    picture->Apply();
    return picture;
}

void RegisterAll(SpriteLibrary& sprites) {
    for (const std::string& name : Names())
        if (!sprites.Contains(name)) sprites.Register(name, Draw(name));
}

}  // namespace gw::icons
