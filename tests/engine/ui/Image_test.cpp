/*
 * Checks the shapes that filled images produce, using geometry instead of exact vertices.
 * FillShape writes a triangle fan, and the two helpers measure its area and test whether a point
 * lies in it. Area alone would accept the right amount on the wrong side, so each case also names
 * a point that must be covered and one that must not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"

using namespace gw;

namespace {

// Adds up the triangles that share the first point, each as half a cross product. Taking the
// absolute value makes winding irrelevant. Writing the bound as i + 1 < size keeps an empty fan
// from wrapping the unsigned size, and fewer than three points give 0.
float FanArea(const std::vector<Vector2>& fan) {
    float area = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        Vector2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

// A point is in a triangle when it is not strictly on opposite sides of two edges. This works for
// either winding, and a point exactly on an edge counts as inside.
bool Inside(const std::vector<Vector2>& fan, Vector2 p) {
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        Vector2 a = fan[0], b = fan[i], c = fan[i + 1];
        auto side = [](Vector2 p1, Vector2 p2, Vector2 q) { return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x); };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

}  // namespace

TEST(ImageFill, FilledImagesDrawTheirShareOfTheRect) {
    // Centred on the origin with y pointing up, so the signs of a test point tell its quadrant.
    // The full area is 200 * 100 = 20000.
    const ui::Rect r(-100, -50, 200, 100);
    Image img;
    std::vector<Vector2> fan;
    img.FillShape(r, fan);
    EXPECT_NEAR(FanArea(fan), 20000, 0.1f) << "simple images draw everything";

    img.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 in, out;  // a point inside the filled part, one outside it
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {-80, 0}, {0, 0}},
        {FillMethod::Horizontal, 1, true, 0.25f, {80, 0}, {0, 0}},
        {FillMethod::Vertical, 0, true, 0.5f, {0, -25}, {0, 25}},
        {FillMethod::Radial360, 2, true, 0.25f, {50, 40}, {-50, 40}},   // from the top, clockwise: top-right
        {FillMethod::Radial360, 2, false, 0.25f, {-50, 40}, {50, 40}},  // anticlockwise: top-left
        {FillMethod::Radial360, 0, true, 0.75f, {-50, 20}, {50, -40}},  // from the bottom, three quarters
        {FillMethod::Radial360, 1, true, 0.5f, {0, -40}, {0, 40}},      // from the right, clockwise: lower half
    };
    for (const auto& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        img.FillShape(r, fan);
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10 + (c.clockwise ? 1 : 0));
        // Share of turn equals share of area here because the radial cases use whole quarter
        // turns, and each quadrant holds 5000. A cut at 45 degrees would not split a quadrant of
        // this oblong evenly.
        EXPECT_NEAR(FanArea(fan), 20000 * c.amount, 1.f);
        EXPECT_TRUE(Inside(fan, c.in));
        EXPECT_FALSE(Inside(fan, c.out));
    }

    img.fillMethod = FillMethod::Radial360;
    img.fillAmount = 1.f;
    img.FillShape(r, fan);
    EXPECT_NEAR(FanArea(fan), 20000, 1.f);
    // Nothing filled must leave no points at all, even though the same vector still held the full
    // shape from the call before.
    img.fillAmount = 0.f;
    img.FillShape(r, fan);
    EXPECT_TRUE(fan.empty());
}
