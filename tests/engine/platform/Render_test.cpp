// What the GL renderer draws, read back from a real (offscreen) context.
#include <filesystem>

#include "WindowTestSupport.h"
#include "engine/render/ColorAdjustment.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RevealController.h"
#include "engine/render/SceneEnvironment.h"

namespace gw::test {
namespace {

// Draws small scenes, reads the frame back and compares pixels or frame counters with expected
// values. Where a test uses Unlit, the screen should show the material's colour as given, with no
// lighting to work out. A change to an object shows only after another Frame(), and the counters
// describe the last frame drawn, so tests copy them before drawing again. Sample points come from
// the 60 degree view: at distance d half the visible height is d * tan(30 degrees), and the width
// follows from the aspect ratio.
std::shared_ptr<Material> Unlit(const Color& c) {
    return Material::Colored(c, shaders::kUnlit);
}

TEST_F(WindowTest, DrawsAFrameThatIsNotBlank) {
    auto empty = Frame();
    EXPECT_LT(LumaStdDev(*empty), 0.01f) << "nothing to draw: one colour";

    MakeTestScene();
    auto shot = Frame();
    ASSERT_EQ(shot->width(), kWidth);
    ASSERT_EQ(shot->height(), kHeight);
    EXPECT_GT(LumaStdDev(*shot), 0.05f);
    const FrameStats& stats = Renderer::Get().lastFrameStats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_GE(stats.visibleRenderers, 4);
    EXPECT_GT(stats.triangles, 4 * 2);
    EXPECT_EQ(stats.deviceErrors, 0);
    EXPECT_NE(Renderer::Get().deviceInfo().graphicsDeviceName, "Headless");
    EXPECT_TRUE(Renderer::Get().deviceInfo().supportsInstancing);
}

TEST_F(WindowTest, RenderTargetReadBackHasTheColourAtItsCentre) {
    // A screen camera too, so the target is drawn alongside an ordinary frame.
    MakeCamera({0, 0, -10});
    GameObject* photo = CreateObject("PhotoCamera");
    photo->transform()->SetPosition({0, 50, -2});
    auto* cam = photo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    cam->targetTexture = RenderTexture::Create(512, 512);
    cam->SetEnabled(false);  // drawn on request only, like the document photo
    MakeRenderer("Face", Mesh::Quad(1, 1), Unlit({1, 0, 0}), {0, 50, 0});

    Frame();
    cam->SetEnabled(true);
    cam->Render();
    cam->SetEnabled(false);
    auto picture = cam->targetTexture->ToTexture2D();
    ASSERT_EQ(picture->width(), 512);
    ASSERT_EQ(picture->height(), 512);
    EXPECT_TRUE(Near(picture->GetPixel(256, 256), {1, 0, 0}));
    EXPECT_TRUE(Near(picture->GetPixel(5, 5), {0, 0, 1}));
    // The two corners mirror each other in the 512 pixels (5 and 511 - 5 = 506), so the check
    // holds whichever way up the picture is read back.
    EXPECT_TRUE(Near(picture->GetPixel(506, 506), {0, 0, 1}));
}

TEST_F(WindowTest, OverlayCameraDrawsOverTheSceneWithItsOwnLayers) {
    constexpr int kToolLayer = 8;
    auto* main = MakeCamera({0, 0, -5});
    main->cullingMask &= ~(1u << kToolLayer);
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = Color::Black();
    // The wall is 2 units from the camera and the tool 5, so with a shared depth buffer the wall
    // would hide the tool.
    MakeRenderer("Wall", Mesh::Quad(20, 20), Unlit({0, 1, 0}), {0, 0, -3});
    // The tool sits behind the wall, yet the overlay camera clears depth and draws it on top.
    auto* tool = MakeRenderer("Tool", Mesh::Quad(0.5f, 0.5f), Unlit({1, 0, 0}), {0, 0, 0});
    tool->gameObject()->layer = kToolLayer;

    auto withoutOverlay = Frame();
    EXPECT_TRUE(Near(TopLeft(*withoutOverlay, kWidth / 2, kHeight / 2), {0, 1, 0}));

    GameObject* ov = CreateObject("OverlayCamera", main->transform());
    auto* overlay = ov->AddComponent<Camera>();
    // Clears depth but keeps colour: without the first the wall would still hide the tool, and
    // without the second the corner sampled below would lose its green.
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->cullingMask = 1u << kToolLayer;
    overlay->depth = 1;
    auto shot = Frame();
    EXPECT_TRUE(Near(TopLeft(*shot, kWidth / 2, kHeight / 2), {1, 0, 0}));
    EXPECT_TRUE(Near(TopLeft(*shot, 10, 10), {0, 1, 0})) << "the overlay does not clear colour";
    EXPECT_EQ(Renderer::Get().lastFrameStats().cameras, 2);
}

TEST_F(WindowTest, ColourAdjustmentSaturationReachesTheScreen) {
    auto* cam = MakeCamera({0, 0, -5});
    cam->clearFlags = CameraClearFlags::SolidColor;
    MakeRenderer("Red", Mesh::Quad(20, 20), Unlit({0.9f, 0.1f, 0.1f}), {0, 0, 0});
    GameObject* volume = CreateObject("Volume");
    auto* adj = volume->AddComponent<ColorAdjustment>();

    // The surface starts with a spread of 0.9 - 0.1 = 0.8. At -12.5 it shrinks by an eighth to 0.8
    // * 0.875 = 0.70, inside 0.66 to 0.74; at -100 nothing of it is left.
    struct Case {
        float saturation;
        float minSpread, maxSpread;  // red minus green on screen
    } cases[] = {{0, 0.78f, 0.82f}, {-12.5f, 0.66f, 0.74f}, {-100, 0.f, 0.01f}};
    for (const auto& c : cases) {
        adj->SetSaturation(c.saturation);
        Color px = TopLeft(*Frame(), kWidth / 2, kHeight / 2);
        EXPECT_GE(px.r - px.g, c.minSpread) << "saturation " << c.saturation;
        EXPECT_LE(px.r - px.g, c.maxSpread) << "saturation " << c.saturation;
        // The screen pass does what ColorAdjustment::Apply says.
        EXPECT_TRUE(Near(px, adj->Apply({0.9f, 0.1f, 0.1f}), 4.f / 255.f))
            << "saturation " << c.saturation;
    }
    // A camera that does not allow post-processing shows the plain colours.
    cam->allowPostProcessing = false;
    // The volume still holds -100 from the last case, so the red comes back only because the
    // camera opts out.
    EXPECT_TRUE(Near(TopLeft(*Frame(), kWidth / 2, kHeight / 2), {0.9f, 0.1f, 0.1f}));
}

TEST_F(WindowTest, SurfacesThatKeepTheirColourStayRedInAGreyedPicture) {
    // The defense view greys everything; fire and blood keep their red, and smoke drifting over
    // them greys them by its own cover.
    auto* cam = MakeCamera({0, 0, -5});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    const Color red{0.9f, 0.1f, 0.1f, 1};
    auto plain = Unlit(red);
    auto kept = Unlit(red);
    kept->SetFloat("_KeepColour", 1.f);
    auto smoke = Unlit({0.5f, 0.5f, 0.5f, 0.5f});
    smoke->SetTransparent(true);
    MakeRenderer("Plain", Mesh::Quad(1.5f, 1.5f), plain, {-2, 0, 0});
    MakeRenderer("Kept", Mesh::Quad(1.5f, 1.5f), kept, {0, 0, 0});
    MakeRenderer("UnderSmoke", Mesh::Quad(1.5f, 1.5f), kept, {2, 0, 0});
    // Half a unit nearer the camera than the kept quad behind it. The line of sight through x = 2
    // at distance 4.5 meets that quad at x = 2 * 5 / 4.5 = 2.22, within its 1.25 to 2.75, so the
    // sample sees smoke over red.
    MakeRenderer("Smoke", Mesh::Quad(1.5f, 1.5f), smoke, {2, 0, -0.5f});
    auto* adj = CreateObject("Volume")->AddComponent<ColorAdjustment>();
    adj->SetSaturation(-100);

    auto shot = Frame();
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    const Vector3 left = cam->WorldToScreenPoint({-2, 0, 0});
    const Vector3 right = cam->WorldToScreenPoint({2, 0, -0.5f});
    // WorldToScreenPoint counts y up from the bottom while TopLeft counts down from the top, hence
    // the flip.
    const Color pPlain = TopLeft(*shot, int(left.x), kHeight - int(left.y));
    const Color pKept = TopLeft(*shot, int(centre.x), kHeight - int(centre.y));
    const Color pSmoked = TopLeft(*shot, int(right.x), kHeight - int(right.y));
    EXPECT_LT(std::abs(pPlain.r - pPlain.g), 0.02f) << "an ordinary surface goes grey";
    EXPECT_TRUE(Near(pKept, red, 4.f / 255.f)) << "a kept surface is untouched";
    EXPECT_TRUE(Near(pKept, adj->Apply(red, 1.f), 4.f / 255.f));
    // Half-covered by smoke: half the saturation change, on the blended colour.
    const Color blended{red.r * 0.5f + 0.25f, red.g * 0.5f + 0.25f, red.b * 0.5f + 0.25f, 1};
    EXPECT_TRUE(Near(pSmoked, adj->Apply(blended, 0.5f), 6.f / 255.f))
        << pSmoked.r << " " << pSmoked.g << " " << pSmoked.b;
    // Blending gives 0.70 red and 0.30 green, a spread of 0.4. Half the greying leaves about 0.2,
    // between the limit of 0.1 and the kept surface's 0.8.
    EXPECT_GT(pSmoked.r - pSmoked.g, 0.1f);
    EXPECT_LT(pSmoked.r - pSmoked.g, pKept.r - pKept.g);
}

TEST_F(WindowTest, RepeatedMeshesAreInstancedAndLookTheSame) {
    auto* cam = MakeCamera({0, 20, -20}, {45, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    MakeSun({50, 20, 0}, false);
    // All the crates share this one mesh and the one material below, which is what lets them be
    // drawn together; a separate material for each crate could split the batch.
    auto box = Mesh::Box(Vector3(0.5f));
    auto mat = Material::Colored({0.7f, 0.5f, 0.2f});
    for (int x = 0; x < 15; ++x)
        for (int z = 0; z < 15; ++z) MakeRenderer("Crate", box, mat, {x - 7.f, 0.25f, z - 7.f});

    Renderer::Get().instancing = true;
    auto batched = Frame();
    FrameStats withInstancing = Renderer::Get().lastFrameStats();
    Renderer::Get().instancing = false;
    auto single = Frame();
    FrameStats without = Renderer::Get().lastFrameStats();

    EXPECT_EQ(withInstancing.visibleRenderers, 225);
    EXPECT_LE(withInstancing.drawCalls, 3);
    EXPECT_GE(withInstancing.instancedDraws, 1);
    EXPECT_GE(without.drawCalls, 225);
    EXPECT_EQ(withInstancing.triangles, without.triangles);
    // A box has 6 faces of 2 triangles, so 225 crates make 225 * 12 = 2700 in both runs:
    // instancing may cut the draw calls but not what gets drawn.
    EXPECT_EQ(withInstancing.triangles, 225 * 12);
    EXPECT_EQ(withInstancing.deviceErrors + without.deviceErrors, 0);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!(batched->GetPixel32(x, y) == single->GetPixel32(x, y))) ++differing;
    EXPECT_EQ(differing, 0);
}

// The camera at z = -5 looks along +z, so the box at z = -20 is behind it. At distance 5 half the
// view is about 2.9 units high and that times the aspect ratio wide, far short of the box at x =
// -50.
TEST_F(WindowTest, FrustumCullingSkipsWhatIsOutOfView) {
    MakeCamera({0, 0, -5});
    MakeRenderer("InView", Mesh::Box(), Material::Colored(Color::White()), {0, 0, 0});
    MakeRenderer("Behind", Mesh::Box(), Material::Colored(Color::White()), {0, 0, -20});
    MakeRenderer("FarLeft", Mesh::Box(), Material::Colored(Color::White()), {-50, 0, 0});
    Frame();
    EXPECT_EQ(Renderer::Get().lastFrameStats().visibleRenderers, 1);
}

TEST_F(WindowTest, LinesAndTrailsAreDrawn) {
    auto* cam = MakeCamera({0, 0, -5});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    GameObject* wave = CreateObject("Wave");
    auto* line = wave->AddComponent<LineRenderer>();
    line->SetPositions({{-5, 1, 0}, {0, 1, 0}, {5, 1, 0}});
    line->SetWidth(0.2f);
    line->SetColor({1, 1, 0, 1});
    GameObject* shot = CreateObject("Projectile");
    auto* trail = shot->AddComponent<TrailRenderer>();
    trail->time = 5;
    trail->startWidth = trail->endWidth = 0.2f;
    trail->startColor = trail->endColor = {0, 1, 1, 1};
    // The trail follows its object from frame to frame, so each of the 11 positions from x = -3 to
    // x = 3 gets a frame of its own. A single jump to the end would not exercise that.
    for (int i = 0; i <= 10; ++i) {
        shot->transform()->SetPosition({-3.f + i * 0.6f, -1, 0});
        Frame();
    }
    auto frame = Frame();
    // World y = 1 at 5 m with a 60 degree view: 0.346 of the half height above the centre.
    int lineY = int(kHeight / 2 - 0.3464f * kHeight / 2);
    int trailY = int(kHeight / 2 + 0.3464f * kHeight / 2);
    EXPECT_TRUE(Near(TopLeft(*frame, kWidth / 2, lineY), {1, 1, 0}, 0.05f));
    EXPECT_TRUE(Near(TopLeft(*frame, kWidth / 2, trailY), {0, 1, 1}, 0.05f));
    EXPECT_TRUE(Near(TopLeft(*frame, kWidth / 2, kHeight / 2), {0, 0, 0}));
}

// Lit surfaces: sun shadows darken, point and spot lights brighten, emission glows.
TEST_F(WindowTest, LightsShadowsAndEmission) {
    auto* cam = MakeCamera({0, 8, 0}, {90, 0, 0});  // straight down
    cam->clearFlags = CameraClearFlags::SolidColor;
    auto* sun = MakeSun({90, 0, 0}, true);  // straight down too: shadows right under things
    sun->intensity = 0.8f;
    MakeRenderer("Ground", Mesh::Plane(40, 40), Material::Colored({0.8f, 0.8f, 0.8f}), {0, 0, 0});
    // The roof spans x = -4 to -2 and, with the sun overhead, shades the same strip of ground.
    // Seen from height 8 its edge at x = -2, about 5 units away, hides the ground only up to x =
    // -2 * 8 / 5 = -3.2, so the shaded strip from there to -2 is in plain view.
    auto* blocker = MakeRenderer("Roof", Mesh::Box({2, 0.1f, 2}),
                                 Material::Colored({0.8f, 0.8f, 0.8f}), {-3, 3, 0});
    blocker->receiveShadows = false;

    // Straight down on ground at x = -2.5: outside the roof's own image (the roof is nearer
    // the camera and looks larger, but not that large), inside its shadow.
    auto lit = Frame();
    // Turns a world x into a pixel column for a given distance below the camera. At depth 8 half
    // the view is 8 * tan(30 degrees) = 4.62 units high and that times the aspect ratio wide;
    // worldX over this half width gives the shift from the centre column.
    auto screenX = [&](float worldX, float depth) {
        float half = std::tan(30.f * math::kDeg2Rad) * depth * (float(kWidth) / kHeight);
        return int(kWidth / 2 + worldX / half * kWidth / 2);
    };
    int shadowX = screenX(-2.5f, 8.f);
    Color shaded = TopLeft(*lit, shadowX, kHeight / 2);
    Color open = TopLeft(*lit, screenX(3.f, 8.f), kHeight / 2);
    EXPECT_LT(Luma(shaded), Luma(open) - 0.15f) << "under the roof is darker";

    sun->shadows = false;
    Color unshadowed = TopLeft(*Frame(), shadowX, kHeight / 2);
    EXPECT_NEAR(Luma(unshadowed), Luma(open), 0.02f);

    // A point light at (3, 1, 0) brightens the ground below it and not the far side.
    sun->SetEnabled(false);
    // With the sun off and no lamp yet, this frame is the yardstick for the point and spot checks
    // below.
    auto darkFrame = Frame();
    GameObject* bulb = CreateObject("Bulb");
    bulb->transform()->SetPosition({3, 1, 0});
    auto* point = bulb->AddComponent<Light>();
    point->type = LightType::Point;
    point->range = 4;
    point->intensity = 1.5f;
    point->color = {1, 0.6f, 0.2f, 1};
    auto bulbFrame = Frame();
    EXPECT_GT(Luma(TopLeft(*bulbFrame, screenX(3.f, 8.f), kHeight / 2)),
              Luma(TopLeft(*darkFrame, screenX(3.f, 8.f), kHeight / 2)) + 0.2f);
    // At height 1 with a range of 4 the lamp reaches sqrt(16 - 1) = 3.87 units along the ground,
    // so from x = 3 its light ends near x = -0.87, short of the point sampled here.
    EXPECT_TRUE(Near(TopLeft(*bulbFrame, screenX(-3.f, 8.f) + 40, kHeight / 2 + 60),
                     TopLeft(*darkFrame, screenX(-3.f, 8.f) + 40, kHeight / 2 + 60)))
        << "out of range stays dark";

    // A spot pointing away from the ground lights nothing; pointing down, it does.
    point->type = LightType::Spot;
    point->spotAngle = 40;
    // Pitch 90 points straight down, as it does for the camera, so -90 turns the cone to the sky.
    bulb->transform()->SetEulerAngles({-90, 0, 0});
    EXPECT_TRUE(Near(TopLeft(*Frame(), screenX(3.f, 8.f), kHeight / 2),
                     TopLeft(*darkFrame, screenX(3.f, 8.f), kHeight / 2)));
    bulb->transform()->SetEulerAngles({90, 0, 0});
    EXPECT_GT(Luma(TopLeft(*Frame(), screenX(3.f, 8.f), kHeight / 2)),
              Luma(TopLeft(*darkFrame, screenX(3.f, 8.f), kHeight / 2)) + 0.2f);
}

TEST_F(WindowTest, MaterialPropertiesShowOnScreen) {
    auto* cam = MakeCamera({0, 0, -3});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    GameObject* env = CreateObject("Environment");
    env->AddComponent<SceneEnvironment>()->settings.ambientColor = {0.2f, 0.2f, 0.2f, 1};
    auto* r =
        MakeRenderer("Sheet", Mesh::Quad(4, 4), Material::Colored({0.5f, 0.5f, 0.5f}), {0, 0, 0});
    Material& m = r->material();
    // Draws a new frame each time it is called, so every check sees the property changes made just
    // before it.
    auto centre = [&] { return TopLeft(*Frame(), kWidth / 2, kHeight / 2); };

    Color ambientOnly = centre();
    EXPECT_TRUE(Near(ambientOnly, {0.1f * 0.8f, 0.1f * 0.8f, 0.1f * 0.8f}, 0.03f));

    m.SetColor("_EmissionColor", {0, 0.6f, 0, 1});
    EXPECT_TRUE(Near(centre(), ambientOnly)) << "emission waits for its keyword";
    m.EnableKeyword("_EMISSION");
    EXPECT_GT(centre().g, ambientOnly.g + 0.5f);
    m.DisableKeyword("_EMISSION");

    // The flashlight's light spot: a coloured glow around a world point.
    m.SetColor("_LightColor", {1, 0, 1, 1});
    m.SetFloat("_LightFalloff", 2);
    m.SetVector("_LightPosition", {0, 0, 0, 0});
    m.SetFloat("_LightRadius", 1.5f);
    Color spot = centre();
    EXPECT_GT(spot.r, ambientOnly.r + 0.3f);
    EXPECT_GT(spot.b, ambientOnly.b + 0.3f);
    EXPECT_NEAR(spot.g, ambientOnly.g, 0.02f);
    m.SetFloat("_LightRadius", 0);

    // A mark texture property is painted over the surface at its offset and scale.
    m.SetShader(shaders::kUnlit);
    auto mark = Texture2D::Solid(4, 4, {1, 0, 0, 1});
    mark->wrapMode = TextureWrapMode::Clamp;
    m.SetTexture("_MarkMap", mark);
    EXPECT_TRUE(Near(centre(), {1, 0, 0}));
    // A half-transparent mark mixes half way.
    mark->Fill({0, 0, 1, 0.5f});
    mark->Apply();
    EXPECT_TRUE(Near(centre(), {0.25f, 0.25f, 0.75f}, 0.02f));

    // Eye tint multiplies the surface; an eye material with no texture is tinted whole.
    m.SetTexture("_MarkMap", nullptr);
    m.SetColor("_BaseColor", Color::White());
    m.SetColor("_EyeBallColor", {1, 1, 0.5f, 1});
    EXPECT_TRUE(Near(centre(), {1, 1, 0.5f}));
}

TEST_F(WindowTest, EachMaterialDrawsItsOwnSubMesh) {
    auto* cam = MakeCamera({0, 0, -3});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    MeshBuilder b;
    // The builder starts in its first sub-mesh, so only the second quad needs BeginSubMesh. The
    // quads cover x = -1.1 to -0.1 and 0.1 to 1.1, which leaves the 0.2 wide gap sampled at the
    // end.
    b.Add(*Mesh::Quad(1, 1), Vector3(-0.6f, 0, 0), Quaternion(1, 0, 0, 0), Vector3(1));
    b.BeginSubMesh();
    b.Add(*Mesh::Quad(1, 1), Vector3(0.6f, 0, 0), Quaternion(1, 0, 0, 0), Vector3(1));
    auto* r = MakeRenderer("Sign", b.Build("Sign"), Unlit({1, 0, 0}), {0, 0, 0});
    // Materials match sub-meshes by their place in this list: entry 0 is the red one given to
    // MakeRenderer, entry 1 colours the second quad.
    r->sharedMaterials.push_back(Unlit({0, 0, 1}));
    auto shot = Frame();
    int left = kWidth / 2 -
               int(0.6f / (std::tan(30.f * math::kDeg2Rad) * 3.f * kWidth / kHeight) * kWidth / 2);
    int right = kWidth - left;
    EXPECT_TRUE(Near(TopLeft(*shot, left, kHeight / 2), {1, 0, 0}));
    EXPECT_TRUE(Near(TopLeft(*shot, right, kHeight / 2), {0, 0, 1}));
    EXPECT_TRUE(Near(TopLeft(*shot, kWidth / 2, kHeight / 2), {0, 0, 0})) << "the gap between them";
}

TEST_F(WindowTest, RevealStateDissolvesClothingToShowWhatIsUnder) {
    auto* cam = MakeCamera({0, 0, -3});
    cam->clearFlags = CameraClearFlags::SolidColor;
    // The skin lies 0.2 behind the shirt as seen from z = -3, so it shows only where the shirt has
    // dissolved.
    MakeRenderer("Skin", Mesh::Quad(2, 2), Unlit({0.9f, 0.7f, 0.6f}), {0, 0, 0.2f});
    auto* shirt = MakeRenderer("Shirt", Mesh::Quad(2, 2), Unlit({0.1f, 0.2f, 0.6f}), {0, 0, 0});
    GameObject* lamp = CreateObject("Lamp");
    auto* reveal = lamp->AddComponent<RevealController>();
    reveal->Register(shirt->gameObject());

    EXPECT_TRUE(Near(TopLeft(*Frame(), kWidth / 2, kHeight / 2), {0.1f, 0.2f, 0.6f}));
    reveal->SetState(1);
    // The change of state plays out over several frames, so 40 are drawn before sampling; too few
    // could catch the shirt half dissolved.
    for (int i = 0; i < 40; ++i) Frame();
    auto revealed = Frame();
    int skin = 0;
    for (int y = 90; y < 150; y += 5)
        for (int x = 130; x < 190; x += 5)
            if (Near(TopLeft(*revealed, x, y), {0.9f, 0.7f, 0.6f})) ++skin;
    // 12 rows (90 to 145 in steps of 5) by 12 columns (130 to 185) make 144 samples, so not one of
    // them may still show the shirt.
    EXPECT_EQ(skin, 144) << "all of the shirt gives way";
    reveal->SetState(0);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_TRUE(Near(TopLeft(*Frame(), kWidth / 2, kHeight / 2), {0.1f, 0.2f, 0.6f}));
}

TEST_F(WindowTest, RendersAtAReducedResolutionAndScalesUp) {
    auto* cam = MakeCamera({0, 0, -5});
    cam->clearFlags = CameraClearFlags::SolidColor;
    MakeRenderer("Red", Mesh::Quad(2, 2), Unlit({1, 0, 0}), {0, 0, 0});
    auto full = Frame();
    // The camera itself reports the smaller size from here on, so screen points worked out from it
    // follow the 160 by 120 picture, while the frame read back is stretched to the full screen.
    Renderer::Get().SetRenderResolution(160, 120);
    EXPECT_EQ(cam->pixelWidth(), 160);
    auto reduced = Frame();
    EXPECT_EQ(reduced->width(), kWidth) << "the screen keeps its size";
    EXPECT_TRUE(Near(TopLeft(*reduced, kWidth / 2, kHeight / 2), {1, 0, 0}));
    EXPECT_TRUE(Near(TopLeft(*reduced, 5, 5), TopLeft(*full, 5, 5)));
}

}  // namespace
}  // namespace gw::test
