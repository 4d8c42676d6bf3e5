// The render module without a GPU: every component exists and keeps its state, targets give
// blank pictures of the right size, and the maths the game relies on (projection, colour
// adjustment, reveal timing, trails) is the same as in a window.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <stb/stb_image.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorAdjustment.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/RevealController.h"
#include "engine/render/SceneEnvironment.h"

namespace gw {
namespace {

// Checks the render module with no graphics device by comparing stored state, blank pictures and
// computed numbers. Tests on the Headless fixture own an Engine, create objects in the active
// scene, advance time in frames of 1/60 s, then read results from the components or the shared
// Renderer. The Material, ColorAdjustment and Texture2D tests work on objects made directly, with
// no Engine. The last test gets its components from JSON instead of AddComponent and inspects them
// the same way. ExpectVec compares component by component within a tolerance, since projection
// results carry float rounding.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// GoogleTest constructs a new fixture for each test, so the engine starts afresh each time. Exact
// counts, such as one light in the scene, depend on that.
class Headless : public ::testing::Test {
protected:
    Engine engine;
    // Rounds the time up to whole frames: Step(0.1f) runs 6 and Step(0.5f) runs 30. The 1e-6
    // margin keeps rounding in the summed t from adding a frame when it ends just short of the
    // target. Zero or a negative time runs none.
    void Step(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += 1 / 60.f) engine.Step(1 / 60.f);
    }
};

// Puts eight components on one object, changes a value on seven of them, runs 30 frames, and then
// checks that the values survived and that the renderer found the active ones.
TEST_F(Headless, EveryComponentBuildsWithoutAGpuAndKeepsItsState) {
    GameObject* go = CreateObject("Everything");
    auto* cam = go->AddComponent<Camera>();
    auto* light = go->AddComponent<Light>();
    auto* mr = go->AddComponent<MeshRenderer>();
    auto* line = go->AddComponent<LineRenderer>();
    auto* trail = go->AddComponent<TrailRenderer>();
    auto* adj = go->AddComponent<ColorAdjustment>();
    auto* reveal = go->AddComponent<RevealController>();
    auto* env = go->AddComponent<SceneEnvironment>();
    cam->fieldOfView = 30;
    light->type = LightType::Spot;
    light->spotAngle = 45;
    mr->mesh = Mesh::Sphere();
    mr->material().SetColor("_BaseColor", Color::Red());
    line->SetPositions({{0, 0, 0}, {1, 0, 0}});
    adj->SetSaturation(-12.5f);
    reveal->SetState(1);
    env->settings.fog = true;
    // Frames must pass before the checks, so that the update and draw paths have run without a
    // device and any value they overwrote would show.
    Step(0.5f);

    Renderer& r = Renderer::Get();
    EXPECT_FALSE(r.hasDevice());
    EXPECT_EQ(r.deviceInfo().graphicsDeviceName, "Headless");
    // Zero draw calls although a camera, a light and a sphere are present: with no device, the
    // frame submits nothing.
    EXPECT_EQ(r.lastFrameStats().drawCalls, 0);
    EXPECT_EQ(cam->fieldOfView, 30);
    EXPECT_EQ(light->spotAngle, 45);
    EXPECT_EQ(mr->material().GetColor("_BaseColor"), Color::Red());
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_FLOAT_EQ(adj->saturation(), -12.5f);
    EXPECT_EQ(reveal->state(), 1);
    // The renderer must hand back this very component, not an equal one, so the pointers are
    // compared.
    EXPECT_EQ(r.ActiveColorAdjustment(), adj);
    EXPECT_TRUE(r.Environment().fog);
    // No tag is set on the object here, yet its camera is returned as the main one.
    EXPECT_EQ(Camera::main(), cam);
    std::vector<Light*> lights;
    r.GetLights(lights);
    EXPECT_EQ(lights.size(), 1u);
    (void)trail;

    // Components of inactive or destroyed objects drop out of the lists.
    go->SetActive(false);
    // The vector still holds the light from the first call, so it can end up empty only if
    // GetLights replaces the contents instead of appending to them.
    r.GetLights(lights);
    EXPECT_TRUE(lights.empty());
    EXPECT_EQ(Camera::main(), nullptr);
}

// Follows one target through its states: zero pixels before rendering, the camera's background
// colour afterwards. Without a GPU the clear colour is all a picture can show, so any pixel must
// have it.
TEST_F(Headless, RenderTargetsGiveABlankPictureOfTheirSize) {
    GameObject* go = CreateObject("PhotoCamera");
    auto* cam = go->AddComponent<Camera>();
    // Solid colour clearing is what makes the expected picture known: one colour everywhere.
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1.f};
    cam->targetTexture = RenderTexture::Create(512, 512);

    auto before = cam->targetTexture->ToTexture2D();
    EXPECT_EQ(before->width(), 512);
    EXPECT_EQ(before->height(), 512);
    // Nothing has been rendered yet, so the target reads as a default Color32 but already has its
    // full size.
    EXPECT_EQ(before->GetPixel32(256, 256), Color32{});

    cam->Render();
    auto photo = cam->targetTexture->ToTexture2D();
    ASSERT_EQ(photo->width(), 512);
    // Converted by Color32::From, so the comparison is made on 8-bit values and float rounding of
    // the background colour plays no part.
    Color32 expect = Color32::From(cam->backgroundColor);
    // Two opposite corners and the centre: a fill that stopped early or missed the last row or
    // column would fail at 511, 511.
    for (auto [x, y] : {std::pair{0, 0}, {256, 256}, {511, 511}})
        EXPECT_EQ(photo->GetPixel32(x, y), expect);
    // One explicit Render call counts as one draw into the target, even though no device did the
    // work.
    EXPECT_EQ(cam->targetTexture->drawCount, 1u);

    // The screen capture is blank too, at the screen size; screenshots report failure.
    auto screen = Renderer::Get().CaptureScreen();
    EXPECT_EQ(screen->width(), Renderer::Get().screenWidth());
    // Counts the answers, so a callback that never runs fails the test just as one that runs twice
    // does. An expectation inside the callback alone would pass if it were never called.
    int answered = 0;
    Renderer::Get().RequestScreenshot("/nonexistent/shot.png", [&](bool ok) {
        EXPECT_FALSE(ok);
        ++answered;
    });
    // Gives the request a frame to be answered in. The callback refers to the local counter, so it
    // has to run before this test returns.
    engine.Step(1 / 60.f);
    EXPECT_EQ(answered, 1);
}

// Shows the difference between sharedMaterials, which several renderers may point to, and
// materials(), which gives a renderer its own copies on first use. Edits through the copies must
// not reach the shared material or the other renderer.
TEST_F(Headless, MaterialsArePerRendererOnceAsked) {
    auto shared = Material::Colored(Color::White());
    GameObject* a = CreateObject("A");
    GameObject* b = CreateObject("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    // The same material fills both slots, so the test can also see that the copied list keeps two
    // entries.
    ra->sharedMaterials = {shared, shared};
    rb->sharedMaterials = {shared};

    // Held by reference on purpose: the address check below shows that a later materials() call
    // returns the same storage and does not copy again, which would lose the edits.
    auto& own = ra->materials();
    ASSERT_EQ(own.size(), 2u);
    own[1]->EnableKeyword("_EMISSION");
    own[1]->SetColor("_EmissionColor", Color::Green());
    // material() is the first slot of the same private list, so this edit must leave the shared
    // base colour white.
    ra->material().SetColor("_BaseColor", Color::Red());
    EXPECT_EQ(&ra->materials()[0], &own[0]) << "the copies are made once";
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color::White());
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_TRUE(ra->materials()[1]->IsKeywordEnabled("_EMISSION"));

    // Writing the array back (as the reveal lamp does) keeps what was written.
    auto list = ra->materials();
    // The list is a copy, but its entries are pointers, so this already changes the renderer's own
    // material. SetMaterials then has to keep those entries.
    list[1]->DisableKeyword("_EMISSION");
    ra->SetMaterials(list);
    EXPECT_FALSE(ra->materials()[1]->IsKeywordEnabled("_EMISSION"));
}

// Properties are found by string name and need no declaration: a name the shader does not know can
// be set and read back. The second half shows which parts of a clone are independent.
TEST(Material, NamedPropertiesKeywordsAndTextureSlots) {
    Material m(shaders::kLit);
    EXPECT_EQ(m.GetColor("_BaseColor"), Color::White()) << "unset base colour is white";
    EXPECT_FALSE(m.HasProperty("_EyeBallColor"));
    m.SetColor("_EyeBallColor", {1, 1, 0.6f, 1});
    m.SetFloat("_LightRadius", 1.5f);
    m.SetFloat("_LightFalloff", 2.f);
    m.SetColor("_LightColor", {1, 0, 1, 1});
    m.SetVector("_LightPosition", {1, 2, 3, 0});
    auto mark = Texture2D::Solid(8, 8, Color::Red());
    m.SetTexture("_MarkMap1", mark);
    m.SetTextureOffset("_MarkMap1", {0.25f, 0.5f});
    m.SetTextureScale("_MarkMap1", {4, 4});
    // The slot has an offset but no texture at this point. SetTexture must fill the slot without
    // resetting it; its scale, never set, reads as (1, 1).
    m.SetTextureOffset("_DetailMap2", {0, 0.3f});  // offset before the texture: kept
    m.SetTexture("_DetailMap2", mark);
    m.EnableKeyword("_NORMALMAP");
    m.DisableKeyword("_EMISSION");  // disabling an absent keyword is harmless

    EXPECT_TRUE(m.HasProperty("_EyeBallColor"));
    EXPECT_FLOAT_EQ(m.GetFloat("_LightRadius"), 1.5f);
    EXPECT_EQ(m.GetVector("_LightPosition"), Vector4(1, 2, 3, 0));
    EXPECT_EQ(m.GetTexture("_MarkMap1"), mark);
    EXPECT_EQ(m.GetTextureOffset("_MarkMap1"), Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTextureScale("_MarkMap1"), Vector2(4, 4));
    EXPECT_EQ(m.GetTextureOffset("_DetailMap2"), Vector2(0, 0.3f));
    EXPECT_EQ(m.GetTextureScale("_DetailMap2"), Vector2(1, 1));
    EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));

    // Keyword, shader and colour are changed on the copy and then checked on the original, so any
    // storage shared between the two would show. Textures are the exception: both keep the same
    // pointer.
    auto copy = m.Clone();
    copy->DisableKeyword("_NORMALMAP");
    copy->SetShader(shaders::kSimpleLit);
    copy->SetColor("_EyeBallColor", Color::Black());
    EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));
    EXPECT_EQ(m.shader(), shaders::kLit);
    EXPECT_EQ(m.GetColor("_EyeBallColor"), Color(1, 1, 0.6f, 1));
    EXPECT_EQ(copy->GetTexture("_MarkMap1"), mark) << "textures are shared by copies";
}

// Fixes the conventions other code builds on: viewport coordinates run from 0 to 1 with y upwards,
// z is the depth along the camera's forward direction, and UI coordinates have y downwards.
TEST_F(Headless, CameraProjectionRoundTripsAndRays) {
    // The pixel numbers below come from this size: the centre is 1280 / 2 = 640 and 720 / 2 = 360.
    Renderer::Get().SetScreenSize(1280, 720);
    GameObject* go = CreateObject("Cam");
    go->transform()->SetPosition({1, 2, 3});
    // Turned on two axes and moved off the origin, so a swapped axis, a wrong rotation order or a
    // forgotten translation cannot cancel out.
    go->transform()->SetEulerAngles({20, 40, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;

    Vector3 ahead = go->transform()->position() + go->transform()->forward() * 10.f;
    // A point 10 units straight ahead lands in the middle whatever the field of view, and its z
    // must be the distance 10 and not a normalised depth.
    ExpectVec(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 10.f});
    ExpectVec(cam->WorldToScreenPoint(ahead), {640, 360, 10.f}, 0.05f);
    // Right of the view shows right of centre, above shows above.
    Vector3 right = ahead + go->transform()->right();
    Vector3 up = ahead + go->transform()->up();
    EXPECT_GT(cam->WorldToViewportPoint(right).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint(up).y, 0.5f);
    // Behind the camera: negative depth (markers hide themselves on it).
    EXPECT_LT(cam->WorldToViewportPoint(go->transform()->position() - go->transform()->forward()).z,
              0.f);

    // Off-centre points at depths 5, 30 and 1. Each must survive the way to the world and back,
    // which proves that the two conversions are inverses, depth included.
    const Vector3 points[] = {{0.1f, 0.2f, 5.f}, {0.9f, 0.7f, 30.f}, {0.5f, 0.5f, 1.f}};
    for (const Vector3& vp : points)
        ExpectVec(cam->WorldToViewportPoint(cam->ViewportToWorldPoint(vp)), vp);

    Ray centre = cam->ScreenPointToRay({640, 360, 0});
    ExpectVec(centre.direction, go->transform()->forward());
    Ray corner = cam->ViewportPointToRay({1, 1, 0});
    // 20 is the length along the slanted corner ray, not the depth, so just x and y are compared.
    // Any point on the ray should project back to the same corner.
    Vector3 through = corner.GetPoint(20.f);
    Vector3 seen = cam->WorldToViewportPoint(through);
    EXPECT_NEAR(seen.x, 1.f, 1e-3f);
    EXPECT_NEAR(seen.y, 1.f, 1e-3f);

    // UI space for task markers: pixels of the UI screen, from the top left.
    Vector2 ui;
    EXPECT_TRUE(cam->WorldToUiPoint(ahead, ui));
    EXPECT_NEAR(ui.x, 640, 0.05f);
    EXPECT_NEAR(ui.y, 360, 0.05f);
    // The centre is at y = 360 whichever way the axis runs, so this raised point is what tells the
    // direction of y.
    EXPECT_TRUE(cam->WorldToUiPoint(up, ui));
    EXPECT_LT(ui.y, 360) << "higher in the world is higher on screen: smaller y";
    // Behind the camera the call returns false, so a caller has to check the result before using
    // the coordinates.
    EXPECT_FALSE(
        cam->WorldToUiPoint(go->transform()->position() - go->transform()->forward() * 5.f, ui));

    // A viewport rect maps screen pixels inside it.
    cam->rect = {0.5f, 0.f, 0.5f, 1.f};
    // The rect covers the right half of the 1280 pixels, 640 to 1280, so its centre is 640 + 320 =
    // 960. Height is full, so y stays 360.
    ExpectVec(cam->WorldToScreenPoint(ahead), {960, 360, 10.f}, 0.05f);
    ExpectVec(cam->ScreenPointToRay({960, 360, 0}).direction, go->transform()->forward());

    // A target texture sets the picture size.
    cam->rect = {};
    cam->targetTexture = RenderTexture::Create(512, 512);
    EXPECT_EQ(cam->pixelWidth(), 512);
    // The target's 512 x 512 replaces the 1280 x 720 screen, so the aspect falls from 16:9 to 1.
    EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
}

// Saturation runs from -100, which is grey, through 0, which is unchanged, and the setter clamps
// values outside -100 to 100.
TEST(ColorAdjustment, SaturationRangeAndMaths) {
    ColorAdjustment adj;
    Color red{0.9f, 0.1f, 0.1f, 1};
    Color same = adj.Apply(red);
    EXPECT_NEAR(same.r, red.r, 1e-6f) << "zero changes nothing";
    EXPECT_NEAR(same.g, red.g, 1e-6f);
    EXPECT_NEAR(same.b, red.b, 1e-6f);
    adj.SetSaturation(-100);
    Color grey = adj.Apply(red);
    // Equal channels are the definition of grey; the test does not fix which brightness results.
    EXPECT_NEAR(grey.r, grey.g, 1e-5f);
    EXPECT_NEAR(grey.g, grey.b, 1e-5f);
    adj.SetSaturation(-12.5f);
    Color day = adj.Apply(red);
    EXPECT_LT(day.r, red.r);
    EXPECT_GT(day.g, red.g);
    // The input's gap between red and green is 0.9 - 0.1 = 0.8. Keeping more than 0.6 means that
    // less than a quarter of it may go.
    EXPECT_GT(day.r - day.g, 0.6f) << "the day look is only slightly duller";
    adj.SetSaturation(250);
    EXPECT_FLOAT_EQ(adj.saturation(), 100);
    adj.SetSaturation(-250);
    EXPECT_FLOAT_EQ(adj.saturation(), -100);
}

// Drives the whole life of a registered piece: fade in, late registration, removal, fade out and
// destruction. The dissolve value runs from 0, the normal look, to 1, fully revealed.
TEST_F(Headless, RevealDissolvesRegisteredClothingAndRestoresIt) {
    GameObject* lamp = CreateObject("Lamp");
    auto* reveal = lamp->AddComponent<RevealController>();
    reveal->transitionTime = 0.25f;
    GameObject* shirt = CreateObject("Shirt");
    GameObject* sleeve = CreateObject("Sleeve", shirt->transform());
    auto* shirtR = shirt->AddComponent<MeshRenderer>();
    auto* sleeveR = sleeve->AddComponent<MeshRenderer>();
    GameObject* body = CreateObject("Body");
    auto* bodyR = body->AddComponent<MeshRenderer>();

    reveal->Register(shirt);
    reveal->Register(shirt);
    // The second Register of the same object is ignored, and the count is of registered objects,
    // not renderers: the sleeve below the shirt adds nothing.
    EXPECT_EQ(reveal->registeredCount(), 1);
    reveal->SetState(1);
    // 0.1 s of a 0.25 s transition, so the value has to be strictly between the ends.
    Step(0.1f);
    EXPECT_GT(shirtR->dissolve, 0.f);
    EXPECT_LT(shirtR->dissolve, 1.f) << "the dissolve takes its time";
    // Brings the total to about 0.35 s, past the transition time, so the value must have stopped
    // at 1 exactly.
    Step(0.25f);
    EXPECT_FLOAT_EQ(shirtR->dissolve, 1.f);
    EXPECT_FLOAT_EQ(sleeveR->dissolve, 1.f) << "children take part";
    EXPECT_FLOAT_EQ(bodyR->dissolve, 0.f) << "unregistered objects keep their look";

    // A piece registered while revealed shows revealed at once; one unregistered restores.
    GameObject* hat = CreateObject("Hat");
    auto* hatR = hat->AddComponent<MeshRenderer>();
    reveal->Register(hat);
    // No frame runs between Register and this check, nor before the one after Unregister, so both
    // changes must be made inside the calls.
    EXPECT_FLOAT_EQ(hatR->dissolve, 1.f);
    reveal->Unregister(hat);
    EXPECT_FLOAT_EQ(hatR->dissolve, 0.f);

    reveal->SetState(0);
    Step(0.4f);
    EXPECT_FLOAT_EQ(shirtR->dissolve, 0.f);

    // Destroyed pieces leave the list.
    Destroy(shirt);
    // Gives the controller frames in which to drop the destroyed shirt. The hat was unregistered
    // above, so nothing else is left to count.
    Step(0.05f);
    EXPECT_EQ(reveal->registeredCount(), 0);
}

// Moves an object at a steady speed and checks that points are laid by distance and dropped by
// age, two rules that work independently.
TEST_F(Headless, TrailLaysPointsAsItMovesAndForgetsOldOnes) {
    GameObject* shot = CreateObject("Shot");
    auto* trail = shot->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 30; ++i) {
        // With a minimum distance of 0.5, steps of 0.2 reach 0.4 after two frames and 0.6 after
        // three. Points therefore fall at i = 0, 3, 6 up to 27, which makes ten.
        shot->transform()->SetPosition({0, 0, i * 0.2f});
        engine.Step(1 / 60.f);
    }
    // 30 frames of 0.2 m: 6 m, a point every 0.6 m (three frames), all younger than 0.5 s.
    EXPECT_EQ(trail->positionCount(), 10);
    // Stops new points, but those already laid go on ageing. The last was laid at i = 27, so it
    // outlives the first 0.3 s and is gone after the second.
    trail->emitting = false;
    Step(0.3f);
    EXPECT_LT(trail->positionCount(), 10) << "the oldest points age out";
    Step(0.3f);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    engine.Step(1 / 60.f);
    // The object has not moved, yet an empty trail gets its first point: the distance rule needs
    // an earlier point to measure from.
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// Stored positions never change here; the useWorldSpace flag alone decides whether the object's
// transform is applied when they are read.
TEST_F(Headless, LinePointsInLocalOrWorldSpace) {
    GameObject* go = CreateObject("Wave");
    go->transform()->SetPosition({0, 1, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(2, {0, 0, 2});
    line->SetPosition(5, {9, 9, 9});  // outside the list: ignored
    // Reading outside the list gives the zero vector, matching the ignored write above.
    EXPECT_EQ(line->GetPosition(5), Vector3(0));
    std::vector<Vector3> world;
    line->GetWorldPositions(world);
    ExpectVec(world[2], {0, 0, 2});
    line->useWorldSpace = false;
    // The same vector is passed again and must be refilled from the start. In local space the
    // object's offset of (0, 1, 0) is added, so (0, 0, 2) becomes (0, 1, 2).
    line->GetWorldPositions(world);
    ExpectVec(world[2], {0, 1, 2});
}

// Follows DrawnMesh as the weights change: the shared mesh at zero, one cached reshaped mesh for a
// given set of weights, and the shared mesh again after a return to zero.
TEST_F(Headless, BlendWeightsReshapeTheDrawnMeshOnlyWhenSet) {
    MeshBuilder b;
    b.AddBox({0, 1, 0}, {1, 2, 1});
    b.AddWidthBlendShape("Fat", 1.f);
    auto mesh = b.Build("Body");
    GameObject* go = CreateObject("Body");
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    r->mesh = mesh;
    EXPECT_EQ(r->DrawnMesh(), mesh) << "no weights: the shared mesh itself";
    r->SetBlendShapeWeight(0, 100);
    auto fat = r->DrawnMesh();
    EXPECT_NE(fat, mesh);
    // The box is 1 wide and the shape adds 1.0 times that width at weight 100, hence 2.
    EXPECT_NEAR(fat->bounds().size().x, 2.f, 1e-4f);
    EXPECT_EQ(r->DrawnMesh(), fat) << "cached while the weights stay";
    EXPECT_NEAR(mesh->bounds().size().x, 1.f, 1e-4f) << "the shared mesh is untouched";
    r->SetBlendShapeWeight(0, 0);
    EXPECT_EQ(r->DrawnMesh(), mesh);
    // The mesh has one shape, so index 7 is out of range and reads as weight 0.
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(7), 0.f);
    EXPECT_NE(go->GetComponent<MeshRenderer>(), nullptr) << "a skinned renderer is a renderer";
}

// Covers size checks, edge handling and the row order of saved files. Texture rows count from the
// bottom, PNG rows from the top, so saving has to flip them.
TEST(Texture2D, PixelsEditsAndPng) {
    Texture2D t(4, 2);
    // A 4 x 2 texture takes exactly 8 colours, so a list of 7 is refused.
    EXPECT_FALSE(t.SetPixels(std::vector<Color>(7, Color::Red())));
    EXPECT_TRUE(t.SetPixels(std::vector<Color>(8, Color::Red())));
    t.SetPixel(3, 1, Color::Green());
    t.SetPixel(9, 9, Color::Black());  // outside: nothing
    EXPECT_EQ(t.GetPixel(3, 1), Color::Green());
    EXPECT_EQ(t.GetPixel(99, 99), Color::Green()) << "reads clamp to the edge";
    // Apply must raise the version; a holder of an older number can tell from it that the pixels
    // were republished.
    auto before = t.version();
    t.Apply();
    EXPECT_GT(t.version(), before);

    auto dir = std::filesystem::temp_directory_path() / "gw_render_png";
    std::filesystem::create_directories(dir);
    auto path = (dir / "t.png").string();
    ASSERT_TRUE(t.SavePng(path));
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the byte offsets below
    // can count 4 bytes per pixel.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // Our row 1 (top) is the PNG's first row: its last pixel is green.
    EXPECT_EQ(px[3 * 4 + 0], 0);
    EXPECT_EQ(px[3 * 4 + 1], 255);
    // Pixel 4 + 3 = 7 is the last of the file's second row, which is our row 0.
    EXPECT_EQ(px[(4 + 3) * 4 + 0], 255) << "bottom row stays red";
    stbi_image_free(px);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// Loads components by their type names from JSON and checks a sample of fields, including ones
// that need conversion: a number to an enum, a primitive's name to a mesh, a colour to a material.
TEST_F(Headless, RenderComponentsLoadFromSceneFiles) {
    auto doc = nlohmann::ordered_json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.9, 0], "components": [
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 300, "clearFlags": 2,
             "backgroundColor": {"r": 0.1, "g": 0.2, "b": 0.3, "a": 1},
             "rect": {"x": 0, "y": 0, "width": 1, "height": 1}}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [
            {"type": "Light", "lightType": 1, "intensity": 1.2, "shadows": true}]},
        {"name": "Crate", "components": [{"type": "MeshRenderer", "primitive": "Box",
             "color": {"r": 0.6, "g": 0.4, "b": 0.2, "a": 1}, "castShadows": false}]},
        {"name": "Wave", "components": [{"type": "LineRenderer", "startWidth": 0.02,
             "positions": [{"x": 0, "y": 0, "z": 0}, {"x": 0, "y": 0, "z": 20}]}]},
        {"name": "Look", "components": [{"type": "ColorAdjustment", "saturation": -12.5},
             {"type": "SceneEnvironment", "fog": true, "fogEndDistance": 80},
             {"type": "RevealController", "transitionTime": 0.5}]}
    ]})");
    std::string error;
    // Stops the test on failure and prints the loader's message, since the lookups below would
    // dereference null if the objects were absent.
    ASSERT_TRUE(LoadSceneJson(doc, "test scene", *SceneManager::GetActiveScene(), error)) << error;
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 300);
    // The file holds the number 2, which must arrive as this enum value.
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    auto* crate = SceneManager::Find("Crate")->GetComponent<MeshRenderer>();
    ASSERT_NE(crate->mesh, nullptr) << "the primitive became a mesh";
    // A box has 6 faces of 2 triangles each.
    EXPECT_EQ(crate->mesh->triangleCount(), 12);
    EXPECT_FALSE(crate->castShadows);
    EXPECT_EQ(crate->sharedMaterial()->GetColor("_BaseColor"), Color(0.6f, 0.4f, 0.2f, 1));
    EXPECT_EQ(SceneManager::Find("Wave")->GetComponent<LineRenderer>()->positionCount(), 2);
    EXPECT_FLOAT_EQ(Renderer::Get().ActiveColorAdjustment()->saturation(), -12.5f);
    EXPECT_FLOAT_EQ(Renderer::Get().Environment().fogEndDistance, 80);
    std::vector<Light*> lights;
    Renderer::Get().GetLights(lights);
    // An assertion, not an expectation, because the next line reads the first element.
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_TRUE(lights[0]->shadows);
}

}  // namespace
}  // namespace gw
