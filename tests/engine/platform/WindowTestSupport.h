/*
 * Gives a test a running engine with an open window, ready-made scene objects to draw, and
 * measures for the pixels read back. WindowTest starts the engine, then opens a 320 x 240 window,
 * and takes both down in the opposite order. A test builds objects with the Make helpers, which
 * return raw pointers for changing them between frames, then calls Frame to step, draw and
 * capture. The captured picture goes to TopLeft, Near or the luminance functions. A derived
 * fixture runs WindowTest::SetUp before it makes objects of its own.
 */
#pragma once
// A window on SDL's offscreen driver (a real GL context, no X server) and a small scene to
// draw: boxes on a ground plane under a sun, a UI panel with a button and a label.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gw::test {

// Rec. 709 weights, which add up to 1, so white gives 1, pure green about 0.72 and pure blue about
// 0.07.
inline float Luma(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

/// Standard deviation of the luminance over the picture (0 for a blank one).
inline float LumaStdDev(const Texture2D& t) {
    double sum = 0, sq = 0;
    int n = 0;
    // Samples every second pixel both ways: 160 * 120 of them in a 320 x 240 shot.
    for (int y = 0; y < t.height(); y += 2)
        for (int x = 0; x < t.width(); x += 2) {
            double l = Luma(t.GetPixel(x, y));
            sum += l;
            sq += l * l;
            ++n;
        }
    double mean = sum / n;
    // Variance is the mean of the squares minus the square of the mean: half black and half white
    // gives 0.5 - 0.25 = 0.25, so 0.5. For an even picture rounding can leave a tiny negative
    // number, and the max keeps the square root from returning NaN.
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

// Compares red, green and blue one by one and ignores alpha. The default tolerance is three steps
// of an 8-bit channel; a failure prints both colours.
inline ::testing::AssertionResult Near(const Color& got, const Color& want,
                                       float eps = 3.f / 255.f) {
    if (std::fabs(got.r - want.r) <= eps && std::fabs(got.g - want.g) <= eps &&
        std::fabs(got.b - want.b) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

/// Pixel at (x, y) counted from the top-left, as a screenshot shows it.
inline Color TopLeft(const Texture2D& t, int x, int y) {
    // GetPixel counts rows from the bottom, so at height 240 the top row, y = 0, is row 239.
    return t.GetPixel(x, t.height() - 1 - y);
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        // Keep a caller's choice (an X server under xvfb-run), else draw with no display.
        if (!std::getenv("GW_XVFB_CHILD")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        EngineConfig cfg;
        cfg.headless = false;
        engine = std::make_unique<Engine>(cfg);
        platform::WindowConfig wc;
        wc.width = kWidth;
        wc.height = kHeight;
        wc.vsync = false;
        // Shown just for the X server run, where a real pointer has to hit the window.
        wc.visible = std::getenv("GW_XVFB_CHILD") != nullptr;
        std::string error;
        window = platform::Window::Open(wc, &error);
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override {
        // The window goes while the engine still exists. Both resets also work after a failed
        // SetUp, when the window is null.
        window.reset();
        engine.reset();
    }

    /// Steps one frame (which draws it) and returns the screen as drawn.
    std::shared_ptr<Texture2D> Frame() {
        engine->Step(1 / 60.f);
        // Capture before Present: after a buffer swap OpenGL no longer guarantees what the back
        // buffer holds.
        auto shot = Renderer::Get().CaptureScreen();
        window->Present();
        return shot;
    }

    Camera* MakeCamera(const Vector3& pos, const Vector3& euler = Vector3(0)) {
        GameObject* go = CreateObject("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    MeshRenderer* MakeRenderer(const char* name, std::shared_ptr<Mesh> mesh,
                               std::shared_ptr<Material> m, const Vector3& pos) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterials = {std::move(m)};
        return r;
    }
    Light* MakeSun(const Vector3& euler, bool shadows) {
        GameObject* go = CreateObject("Sun");
        go->transform()->SetEulerAngles(euler);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Directional;
        l->shadows = shadows;
        return l;
    }
    /// A root canvas laid out in window pixels.
    Canvas* MakeCanvas() {
        GameObject* go = CreateObject("Canvas");
        auto* c = go->AddComponent<Canvas>();
        // With the reference equal to the window size the scale is 1, so a unit in Place is one
        // pixel.
        c->referenceResolution = {float(kWidth), float(kHeight)};
        return c;
    }
    Image* MakeImage(Canvas* canvas, const char* name, const Vector2& anchor, const Vector2& pos,
                     const Vector2& size, const Color& color) {
        GameObject* go = ui::CreateWidget(name, canvas->transform());
        go->GetComponent<RectTransform>()->Place(anchor, pos, size);
        auto* img = go->AddComponent<Image>();
        img->color = color;
        return img;
    }

    /// The test scene: three boxes on grey ground under a shadowing sun, a dark panel with a
    /// green button and a white label.
    struct Scene {
        Button* button = nullptr;
        Text* label = nullptr;
        Image* panel = nullptr;
    };
    Scene MakeTestScene() {
        Scene s;
        MakeCamera({0, 2.2f, -6}, {12, 0, 0});
        MakeSun({50, 30, 0}, true);
        MakeRenderer("Ground", Mesh::Plane(30, 30), Material::Colored({0.55f, 0.56f, 0.52f}),
                     {0, 0, 0});
        MakeRenderer("RedBox", Mesh::Box(), Material::Colored({0.8f, 0.2f, 0.15f}),
                     {-1.6f, 0.5f, 0});
        // Boxes stand on the ground at y = 0, so the centre is at half the height: 1 for this one,
        // which is 2 high.
        MakeRenderer("GreenBox", Mesh::Box({1, 2, 1}), Material::Colored({0.25f, 0.6f, 0.3f}),
                     {0, 1, 1});
        MakeRenderer("BlueBox", Mesh::Box(), Material::Colored({0.2f, 0.35f, 0.8f}),
                     {1.6f, 0.5f, -0.5f});
        Canvas* canvas = MakeCanvas();
        s.panel =
            MakeImage(canvas, "Panel", {0, 1}, {90, -50}, {160, 80}, {0.1f, 0.1f, 0.12f, 0.85f});
        s.panel->sprite = "RoundedRect";
        GameObject* b = ui::CreateWidget("Button", s.panel->transform());
        // The panel spans y 10..90 from the top, so the button's centre lands at (90, 68) in the
        // window.
        b->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0, 22}, {120, 30});
        b->AddComponent<Image>()->color = {0.2f, 0.7f, 0.3f, 1};
        s.button = b->AddComponent<Button>();
        GameObject* caption = ui::CreateWidget("Caption", b->transform());
        caption->GetComponent<RectTransform>()->Stretch();
        auto* captionText = caption->AddComponent<Text>();
        captionText->text = "ADMIT";
        captionText->fontSize = 16;
        captionText->fontStyle = FontStyle::Bold;
        captionText->alignment = TextAnchor::MiddleCenter;
        // The caption covers the whole button; leaving it out of pointer hits lets them land on
        // the button's own image.
        captionText->raycastTarget = false;
        GameObject* t = ui::CreateWidget("Label", s.panel->transform());
        t->GetComponent<RectTransform>()->Place({0.5f, 1.f}, {0, -20}, {150, 30});
        s.label = t->AddComponent<Text>();
        s.label->text = "Day <b>1</b> <color=orange>$1200</color>";
        s.label->fontSize = 18;
        s.label->alignment = TextAnchor::MiddleCenter;
        return s;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<platform::Window> window;
};

}  // namespace gw::test
