// The three symptom categories must read apart by lightness, not hue alone: the skin and eye
// tints the game paints (the tint times the skin or white of the eye under it) are compared
// as CIE76 colour differences, for normal vision and under a deuteranopia simulation.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/survivors/SurvivorContent.h"
#include "game/survivors/SurvivorSpawner.h"
#include "tests/game/look/LookColour.h"

namespace gw::testing {
namespace {

/// The mean colour of a picture.
Color Mean(const Texture2D& t) {
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Color c = t.GetPixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    const double n = double(t.width()) * t.height();
    return {float(r / n), float(g / n), float(b / n), 1.f};
}

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, 1.f};
}

TEST(TintSeparation, CategoriesStayApartForNormalAndDeuteranopeVision) {
    Engine engine{EngineConfig{}};
    const SurvivorSpawner* spawner = CreateObject("Spawner")->AddComponent<SurvivorSpawner>();
    const Color white = Color::White();
    struct Pair {
        const char* what;
        Color a, b;
        bool deuteranope;
        double minimum = 30.0;
    };
    for (const auto& skinPicture : SurvivorContent::SkinTextures()) {
        const Color skin = Mean(*skinPicture);
        const Pair pairs[] = {
            {"harmless flushed face against infected skin", Times(spawner->faceColour, skin),
             Times(spawner->infectedSkinColour, skin), true},
            {"harmless flushed face against infected skin", Times(spawner->faceColour, skin),
             Times(spawner->infectedSkinColour, skin), false},
            {"harmless eyes against infected eyes", Times(spawner->notInfectorEyeColour, white),
             Times(spawner->infectorEyeColour, white), true},
            {"possible skin against definite skin", Times(spawner->possibleSkinColour, skin),
             Times(spawner->infectedSkinColour, skin), false},
            {"possible skin against definite skin", Times(spawner->possibleSkinColour, skin),
             Times(spawner->infectedSkinColour, skin), true},
            {"possible eyes against definite eyes", Times(spawner->possibleEyeColour, white),
             Times(spawner->infectorEyeColour, white), false},
            {"possible eyes against definite eyes", Times(spawner->possibleEyeColour, white),
             Times(spawner->infectorEyeColour, white), true},
            // Every tint must also be plainly seen against untinted skin.
            {"flushed face against plain skin", Times(spawner->faceColour, skin), skin, true, 15.0},
            {"possible skin against plain skin", Times(spawner->possibleSkinColour, skin), skin,
             true, 15.0},
            {"infected skin against plain skin", Times(spawner->infectedSkinColour, skin), skin,
             true, 15.0},
        };
        for (const Pair& p : pairs) {
            const double d =
                p.deuteranope ? DeltaE76(Deuteranope(p.a), Deuteranope(p.b)) : DeltaE76(p.a, p.b);
            EXPECT_GE(d, p.minimum)
                << p.what << (p.deuteranope ? " (deuteranope)" : " (normal vision)") << " on "
                << skinPicture->name;
        }
    }
}

TEST(TintSeparation, TheDeuteranopeSimulationMergesRedAndGreenButKeepsLightness) {
    // A red and a green of the same lightness look alike to a deuteranope; black and white
    // stay black and white.
    const Color red{0.8f, 0.3f, 0.25f, 1.f}, green{0.45f, 0.52f, 0.2f, 1.f};
    EXPECT_GT(DeltaE76(red, green), 40.0);
    EXPECT_LT(DeltaE76(Deuteranope(red), Deuteranope(green)), 15.0);
    EXPECT_LT(DeltaE76(Deuteranope(Color::White()), Color::White()), 1.0);
    EXPECT_LT(DeltaE76(Deuteranope(Color::Black()), Color::Black()), 1.0);
}

}  // namespace
}  // namespace gw::testing
