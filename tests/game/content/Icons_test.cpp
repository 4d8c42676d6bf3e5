// The pictures of the tool bar, the weapon slots and the building window: each one is a real
// picture (a shape on a clear ground, unlike the others), and in the running game every icon a
// tool, a weapon or a building names, and every picture a screen's image names (the figures'
// icons beside the shop's numbers among them), is there to draw, so none shows a bare square.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "game/base/Building.h"
#include "game/content/Icons.h"
#include "game/inspection/Tool.h"
#include "tests/game/ui/PlayedScene.h"

namespace gw {
namespace {

float Coverage(const Texture2D& t) {
    double sum = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) sum += t.GetPixel(x, y).a;
    return static_cast<float>(sum / (t.width() * t.height()));
}

// The share of pixels where two pictures differ by more than half their opacity.
float Difference(const Texture2D& a, const Texture2D& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(a.GetPixel(x, y).a - b.GetPixel(x, y).a) > 0.5f) ++differing;
    return static_cast<float>(differing) / (a.width() * a.height());
}

TEST(Icons, EachIsAShapeOnAClearGroundUnlikeTheOthers) {
    std::vector<std::shared_ptr<Texture2D>> pictures;
    for (const std::string& name : icons::Names()) {
        auto picture = icons::Draw(name, 64);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->width(), 64);
        EXPECT_EQ(picture->height(), 64);
        const float coverage = Coverage(*picture);
        EXPECT_GT(coverage, 0.08f) << name << " is almost empty";
        EXPECT_LT(coverage, 0.6f) << name << " fills its square";
        // A clear border all round: the slot's own frame shows around the picture.
        for (int i = 0; i < 64; ++i) {
            for (auto [x, y] : {std::pair{i, 0}, {i, 63}, {0, i}, {63, i}}) {
                ASSERT_LT(picture->GetPixel(x, y).a, 0.5f) << name << " touches its edge";
            }
        }
        // Only white, so the Image's colour tints it.
        const Color c = picture->GetPixel(32, 32);
        if (c.a > 0) {
            EXPECT_FLOAT_EQ(c.r * c.g * c.b, 1.f) << name;
        }
        pictures.push_back(picture);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(Difference(*pictures[i], *pictures[j]), 0.05f)
                << icons::Names()[i] << " looks like " << icons::Names()[j];
    EXPECT_EQ(icons::Draw("NoSuchIcon"), nullptr);
}

using IconsInTheGame = testing::PlayedScene;

TEST_F(IconsInTheGame, EveryToolWeaponAndBuildingIconIsThereToDraw) {
    Boot();

    std::set<std::string> named;
    std::vector<Tool*> tools;
    SceneManager::GetActiveScene()->FindObjectsOfType(tools, true);
    for (Tool* tool : tools) named.insert(tool->Icon());
    std::vector<Building*> buildings;
    SceneManager::GetActiveScene()->FindObjectsOfType(buildings, true);
    for (Building* building : buildings) {
        named.insert(building->icon);
        named.insert(building->statIcons.begin(), building->statIcons.end());
    }
    named.erase("");
    // The five tools, three weapons and the buildings of every kind.
    EXPECT_GE(tools.size(), 8u);
    EXPECT_GE(buildings.size(), 10u);
    for (const std::string& name : named)
        EXPECT_TRUE(SpriteLibrary::Get().Contains(name)) << name << " would draw as a square";
}

TEST_F(IconsInTheGame, EveryPictureAScreenNamesIsThereToDraw) {
    Boot();

    std::vector<Image*> images;
    SceneManager::FindObjectsOfType(images, true);
    std::set<std::string> named;
    for (const Image* image : images)
        if (!image->sprite.empty()) named.insert(image->sprite);
    EXPECT_TRUE(named.count("IconPower")) << "the generators' output on the shop's base map";
    named.erase("RoundedRect");  // a shape the painter draws itself
    for (const std::string& name : named)
        EXPECT_NE(SpriteLibrary::Get().Find(name), nullptr) << name << " would draw as a square";
}

}  // namespace
}  // namespace gw
