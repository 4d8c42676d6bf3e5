// The renderer's cheap switches (the depth pre-pass, a smaller scene picture, fewer local
// lights), drawn by the real GL driver and read back: each must cost less without drawing
// something else.
#include "WindowTestSupport.h"
#include "engine/render/Light.h"

namespace gw::test {
namespace {

class CheapRender : public WindowTest {
protected:
    void TearDown() override {
        Renderer& r = Renderer::Get();
        r.depthPrepass = false;
        r.sceneScale = 1.f;
        r.localLightLimit = Light::kMaxLocalLights;
        WindowTest::TearDown();
    }

    static int Differing(const Texture2D& a, const Texture2D& b) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!(a.GetPixel32(x, y) == b.GetPixel32(x, y))) ++n;
        return n;
    }
};

// A chain-link mesh: one quad whose vertices select the see-through diamond.
std::shared_ptr<Mesh> Fence(float width, float height) {
    auto m = Mesh::Quad(width, height);
    std::vector<Color> colours(m->vertices().size(),
                               Color(0.6f, 0.6f, 0.6f, SurfaceAlpha(SurfaceKind::ChainLink)));
    m->SetColors(colours);
    return m;
}

TEST_F(CheapRender, DepthPrepassDrawsTheSamePictureWithWhatCutsHolesLeftOut) {
    MakeTestScene();
    // Cleared every frame, so a pixel left undrawn cannot keep the last frame's colour.
    Camera::main()->clearFlags = CameraClearFlags::SolidColor;
    Camera::main()->backgroundColor = {1, 0, 1, 1};
    // In front of the boxes: a fence, a cut-out card, a card dissolving away and a quad seen
    // from its back (culled, so it must not hide what is behind it).
    auto fenceMat = Material::Colored({0.5f, 0.5f, 0.5f});
    fenceMat->EnableKeyword(kSurfaceDetailKeyword);
    fenceMat->doubleSided = true;
    MakeRenderer("Fence", Fence(1.5f, 1.2f), fenceMat, {-1.2f, 0.8f, -2.f});
    auto card = Material::Colored({0.9f, 0.8f, 0.2f});
    card->SetFloat("_Cutoff", 0.5f);
    card->SetColor("_BaseColor", {0.9f, 0.8f, 0.2f, 0.3f});  // all cut away
    MakeRenderer("CutCard", Mesh::Quad(1.f, 1.f), card, {1.4f, 0.6f, -2.f});
    auto* fading = MakeRenderer("Fading", Mesh::Box(Vector3(0.6f)),
                                Material::Colored({0.2f, 0.8f, 0.9f}), {0.3f, 0.4f, -2.5f});
    fading->dissolve = 0.5f;
    MeshRenderer* back = MakeRenderer("Backside", Mesh::Quad(1.f, 1.f),
                                      Material::Colored({1.f, 0.f, 1.f}), {0.f, 1.2f, -3.5f});
    back->transform()->SetEulerAngles({0, 180, 0});

    Renderer& r = Renderer::Get();
    r.depthPrepass = false;
    auto plain = Frame();
    const FrameStats without = r.lastFrameStats();
    r.depthPrepass = true;
    auto prepassed = Frame();
    const FrameStats with = r.lastFrameStats();

    EXPECT_EQ(Differing(*plain, *prepassed), 0);
    EXPECT_GT(with.drawCalls, without.drawCalls) << "the pre-pass drew nothing";
    EXPECT_EQ(with.deviceErrors, 0);
}

TEST_F(CheapRender, ASmallerScenePictureFillsTheScreenAndLeavesTheUiSharp) {
    Scene s = MakeTestScene();
    s.panel->color.a = 1.f;  // nothing of the scene shows through it
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Renderer& r = Renderer::Get();
    auto full = Frame();
    const int camWidth = cam->pixelWidth();
    const Vector3 boxOnScreen = cam->WorldToScreenPoint({-1.6f, 0.5f, 0});

    r.sceneScale = 0.5f;
    auto half = Frame();
    ASSERT_EQ(half->width(), kWidth);
    EXPECT_EQ(cam->pixelWidth(), camWidth) << "the game's screen points do not move";
    EXPECT_EQ(cam->WorldToScreenPoint({-1.6f, 0.5f, 0}), boxOnScreen);
    // The scene is where it was, a little softer: the red box and the ground at its foot.
    const int bx = static_cast<int>(boxOnScreen.x), by = kHeight - 1 - int(boxOnScreen.y);
    EXPECT_TRUE(Near(TopLeft(*half, bx, by), TopLeft(*full, bx, by), 0.06f));
    EXPECT_TRUE(Near(TopLeft(*half, kWidth / 2, kHeight - 10),
                     TopLeft(*full, kWidth / 2, kHeight - 10), 0.06f));
    // The interface is drawn over it at the screen's own size: the panel with its text is the
    // same pixel for pixel.
    int uiDiffering = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 160; ++x)
            if (!(half->GetPixel32(x, y) == full->GetPixel32(x, y))) ++uiDiffering;
    EXPECT_EQ(uiDiffering, 0);
    // The rest of the frame did change: the scene really was drawn smaller.
    EXPECT_GT(Differing(*full, *half), kWidth * kHeight / 50);
}

TEST_F(CheapRender, TheLightLimitKeepsTheSeenLightsNearestTheCamera) {
    auto* cam = MakeCamera({0, 6, -6}, {45, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    MakeRenderer("Floor", Mesh::Plane(30, 30), Material::Colored({0.8f, 0.8f, 0.8f}), {0, 0, 0});
    // A red light near the camera and a blue one far away, both over the floor in view.
    auto light = [](const char* name, const Vector3& at, const Color& c) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = c;
        l->intensity = 3.f;
        l->range = 3.f;
        return l;
    };
    light("Near", {-1.5f, 1.f, -1.f}, {1, 0, 0});
    light("Far", {1.5f, 1.f, 4.f}, {0, 0, 1});
    // Nearest of all but behind the camera, out of reach of anything in view: it takes no
    // place from the others.
    light("Behind", {0.f, 9.f, -11.f}, {0, 1, 0});
    Renderer& r = Renderer::Get();
    auto all = Frame();
    r.localLightLimit = 1;
    auto one = Frame();
    r.localLightLimit = 0;
    auto none = Frame();
    auto sum = [](const Texture2D& t) {
        double red = 0, blue = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color c = t.GetPixel(x, y);
                red += c.r - c.g;
                blue += c.b - c.g;
            }
        return std::pair<double, double>(red, blue);
    };
    auto [allRed, allBlue] = sum(*all);
    auto [oneRed, oneBlue] = sum(*one);
    auto [noneRed, noneBlue] = sum(*none);
    // What each light adds over the unlit floor (the ambient light has a tint of its own).
    const double nearAll = allRed - noneRed, farAll = allBlue - noneBlue;
    EXPECT_GT(nearAll, 100);
    EXPECT_GT(farAll, 100);
    EXPECT_NEAR(oneRed - noneRed, nearAll, nearAll * 0.01) << "the near light stays";
    EXPECT_LT(oneBlue - noneBlue, farAll * 0.05) << "the far light goes first";
}

}  // namespace
}  // namespace gw::test
