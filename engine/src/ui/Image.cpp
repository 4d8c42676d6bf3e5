/*
 * Saves an image's fields and turns its fill settings into the outline to be drawn. FillShape
 * clears the caller's list and writes points meant to be joined as triangles from the first one: a
 * corner for whole or straight fills, the centre for radial ones. An empty list means there is
 * nothing to draw.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gw {

GW_REGISTER_COMPONENT(Image);

void Image::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    GW_FIELD(v, sprite);
    // Scene files name components by "type", so this field is stored as "imageType".
    ::gw::Visit(v, "imageType", type);
    GW_FIELD(v, fillMethod);
    GW_FIELD(v, fillAmount);
    GW_FIELD(v, fillOrigin);
    GW_FIELD(v, fillClockwise);
}

namespace {

void WholeRect(const ui::Rect& r, std::vector<Vector2>& fan) {
    fan.push_back({r.xMin(), r.yMin()});
    fan.push_back({r.xMin(), r.yMax()});
    fan.push_back({r.xMax(), r.yMax()});
    fan.push_back({r.xMax(), r.yMin()});
}

/// Where a ray from the centre at `degrees` leaves the rect.
Vector2 Boundary(const ui::Rect& r, float degrees) {
    Vector2 c = r.center();
    Vector2 d(std::cos(degrees * math::kDeg2Rad), std::sin(degrees * math::kDeg2Rad));
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // The ray leaves through whichever side it meets first, so the smaller distance wins. In a 200
    // by 100 rect at 45 degrees, the sides are 141.4 and 70.7 away, giving an offset of (50, 50).
    // A direction almost parallel to a side skips it to avoid dividing by zero.
    float t = 1e30f;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, hw / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, hh / std::fabs(d.y));
    return c + d * t;
}

void RadialFill(const ui::Rect& r, int origin, bool clockwise, float amount,
                std::vector<Vector2>& fan) {
    // Start angles by origin: the middle of the yMin, xMax, yMax and xMin sides.
    static constexpr std::array<float, 4> kStart = {-90.f, 0.f, 90.f, 180.f};
    float start = kStart[static_cast<std::size_t>(std::clamp(origin, 0, 3))];
    float dir = clockwise ? -1.f : 1.f;
    float sweep = 360.f * amount;
    Vector2 c = r.center();
    fan.push_back(c);
    fan.push_back(Boundary(r, start));
    // Corners passed on the way, in sweep order.
    std::array<std::pair<float, Vector2>, 4> corners;
    const std::array<Vector2, 4> pts = {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()},
                                        Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.yMin()}};
    for (std::size_t i = 0; i < 4; ++i) {
        float a = std::atan2(pts[i].y - c.y, pts[i].x - c.x) * math::kRad2Deg;
        // Degrees travelled from the start to this corner, with 720 added so fmod never sees a
        // negative. In a square, clockwise from origin 0, the corner at -135 is 45 on and the one
        // at -45 is 315 on, so a quarter fill passes only the first.
        float off = std::fmod((a - start) * dir + 720.f, 360.f);
        corners[i] = {off, pts[i]};
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Corners exactly at the start or end are skipped, as Boundary already supplies those points.
    for (const auto& [off, p] : corners)
        if (off > 0.f && off < sweep) fan.push_back(p);
    fan.push_back(Boundary(r, start + dir * sweep));
}

}  // namespace

void Image::FillShape(const ui::Rect& r, std::vector<Vector2>& fan) const {
    fan.clear();
    if (r.width <= 0 || r.height <= 0) return;
    if (type == ImageType::Simple) {
        WholeRect(r, fan);
        return;
    }
    float amount = math::Clamp01(fillAmount);
    if (amount <= 0.f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float w = r.width * amount;
            // Origin 1 fills from the far side: a quarter of a 200 wide rect starts 150 in. Any
            // other value fills from xMin.
            float x = fillOrigin == 1 ? r.xMax() - w : r.xMin();
            WholeRect({x, r.y, w, r.height}, fan);
            break;
        }
        case FillMethod::Vertical: {
            float h = r.height * amount;
            float y = fillOrigin == 1 ? r.yMax() - h : r.yMin();
            WholeRect({r.x, y, r.width, h}, fan);
            break;
        }
        case FillMethod::Radial360:
            RadialFill(r, fillOrigin, fillClockwise, amount, fan);
            break;
    }
}

}  // namespace gw
