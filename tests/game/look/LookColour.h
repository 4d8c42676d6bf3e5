#pragma once
// Colour measures for the look tests: CIE L*a*b* from sRGB, the CIE76 colour difference, and
// a deuteranopia simulation (Machado, Oliveira and Fernandes 2009, full severity, applied in
// linear RGB).
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace gw::testing {

struct Lab {
    double L = 0, a = 0, b = 0;
};

inline double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double ToSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

inline Lab ToLab(const Color& c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double DeltaE76(const Color& p, const Color& q) {
    const Lab a = ToLab(p), b = ToLab(q);
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) +
                     (a.b - b.b) * (a.b - b.b));
}

/// What a deuteranope sees of an sRGB colour.
inline Color Deuteranope(const Color& c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const double R = 0.367322 * r + 0.860646 * g - 0.227968 * b;
    const double G = 0.280085 * r + 0.672501 * g + 0.047413 * b;
    const double B = -0.011820 * r + 0.042940 * g + 0.968881 * b;
    return {float(ToSrgb(R)), float(ToSrgb(G)), float(ToSrgb(B)), c.a};
}

/// Pixel at (x, y) counted from the top-left, as a screenshot shows it.
inline Color TopLeftPixel(const Texture2D& t, int x, int y) {
    return t.GetPixel(x, t.height() - 1 - y);
}

}  // namespace gw::testing
