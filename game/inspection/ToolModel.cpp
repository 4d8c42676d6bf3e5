#include "game/inspection/ToolModel.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace gw {

namespace {

// Tool palette: worn military plastics and dull metal.
constexpr Color kOlive{0.29f, 0.33f, 0.22f};
constexpr Color kDarkOlive{0.18f, 0.2f, 0.14f};
constexpr Color kRubber{0.09f, 0.09f, 0.08f};
constexpr Color kSteel{0.55f, 0.56f, 0.55f};
constexpr Color kDarkSteel{0.3f, 0.31f, 0.31f};
constexpr Color kWhite{0.92f, 0.92f, 0.88f};
constexpr Color kGlass{0.75f, 0.85f, 0.9f};

Quaternion AlongZ() {
    return math::Euler(90, 0, 0);
}  // a cylinder's axis from y to z

std::shared_ptr<Mesh> MultitoolBody() {
    MeshBuilder b;
    b.AddBox({0, 0, 0.02f}, {0.07f, 0.035f, 0.14f}, kOlive);          // the case
    b.AddBox({0, -0.045f, -0.035f}, {0.036f, 0.07f, 0.03f}, kRubber,  // the grip
             math::Euler(-15, 0, 0));
    b.AddCylinder({0, 0.004f, 0.1f}, 0.014f, 0.03f, kDarkSteel, 10, AlongZ());  // the sensor nose
    b.AddBox({0, 0.019f, 0.045f}, {0.058f, 0.004f, 0.07f}, kRubber);            // the screen bezel
    b.AddBox({0.026f, 0.019f, -0.02f}, {0.012f, 0.006f, 0.012f}, kDarkSteel);   // buttons
    b.AddBox({-0.026f, 0.019f, -0.02f}, {0.012f, 0.006f, 0.012f}, kDarkSteel);
    return b.Build("MultitoolBody");
}

std::shared_ptr<Mesh> TestKitBody() {
    MeshBuilder b;
    b.AddBox({0, 0, 0}, {0.05f, 0.02f, 0.12f}, kWhite);                    // the cassette
    b.AddBox({0, 0.011f, -0.035f}, {0.03f, 0.003f, 0.03f}, kDarkSteel);    // the sample well
    b.AddCylinder({0, 0, 0.07f}, 0.008f, 0.02f, kDarkSteel, 8, AlongZ());  // the tube collar
    b.AddBox({0.027f, 0, -0.01f}, {0.004f, 0.016f, 0.06f}, kOlive);        // side grips
    b.AddBox({-0.027f, 0, -0.01f}, {0.004f, 0.016f, 0.06f}, kOlive);
    return b.Build("TestKitBody");
}

std::shared_ptr<Mesh> LampBody() {
    MeshBuilder b;
    b.AddCylinder({0, 0, 0}, 0.018f, 0.16f, kRubber, 12, AlongZ());                  // the handle
    b.AddCone({0, 0, 0.1f}, 0.032f, 0.05f, kDarkSteel, 12, math::Euler(-90, 0, 0));  // the head
    b.AddBox({0, 0.02f, -0.02f}, {0.012f, 0.008f, 0.02f}, kOlive);                   // the switch
    return b.Build("LampBody");
}

std::shared_ptr<Mesh> DetectorBody() {
    MeshBuilder b;
    b.AddBox({0, 0, 0.02f}, {0.09f, 0.03f, 0.12f}, kDarkOlive);  // the case
    b.AddBox({0, -0.05f, -0.04f}, {0.04f, 0.08f, 0.035f}, kRubber, math::Euler(-20, 0, 0));
    b.AddBox({0, 0.017f, 0.03f}, {0.075f, 0.004f, 0.075f}, kRubber);      // the screen bezel
    b.AddCylinder({0.032f, 0.018f, -0.025f}, 0.007f, 0.008f, kSteel, 8);  // the dial
    return b.Build("DetectorBody");
}

std::shared_ptr<Mesh> DetectorAntenna() {
    MeshBuilder b;
    b.AddCylinder({0, 0, 0.07f}, 0.004f, 0.14f, kSteel, 6, AlongZ());
    b.AddSphere({0, 0, 0.14f}, 0.008f, kDarkSteel, 8, 6);
    return b.Build("DetectorAntenna");
}

std::shared_ptr<Mesh> MagnifierHandle() {
    MeshBuilder b;
    b.AddCylinder({0, -0.07f, 0}, 0.012f, 0.11f, kRubber, 10);  // the handle
    b.AddCylinder({0, -0.012f, 0}, 0.008f, 0.02f, kSteel, 8);   // the neck
    // The rim: a ring of short bars round the lens.
    constexpr int kRimBars = 16;
    for (int i = 0; i < kRimBars; ++i) {
        const float a = static_cast<float>(i) / kRimBars * 2.f * math::kPi;
        const Vector3 at(std::sin(a) * 0.045f, 0.045f + std::cos(a) * 0.045f, 0);
        b.AddBox(at, {0.019f, 0.007f, 0.01f}, kSteel, math::Euler(0, 0, -a * math::kRad2Deg));
    }
    return b.Build("MagnifierHandle");
}

}  // namespace

std::shared_ptr<Mesh> ToolModel::Build(const std::string& part) {
    MeshBuilder b;
    if (part == "MultitoolBody") return MultitoolBody();
    if (part == "MultitoolScreen") return b.AddBox({0, 0, 0}, {0.05f, 0.002f, 0.06f}).Build(part);
    if (part == "MultitoolLamp")
        return b.AddSphere({0, 0, 0}, 0.006f, Color::White(), 8, 6).Build(part);
    // A thin beam along +z, 1 m long, from the sensor nose.
    if (part == "MultitoolBeam")
        return b.AddCylinder({0, 0, 0.5f}, 0.0015f, 1.f, Color::White(), 6, AlongZ()).Build(part);
    if (part == "TestKitBody") return TestKitBody();
    if (part == "TestKitWindow") return b.AddBox({0, 0, 0}, {0.022f, 0.004f, 0.03f}).Build(part);
    // The sample tube grows along +z from its base (its z scale is the fill).
    if (part == "TestKitTube")
        return b.AddCylinder({0, 0, 0.03f}, 0.006f, 0.06f, kGlass, 8, AlongZ()).Build(part);
    if (part == "LampBody") return LampBody();
    if (part == "LampGlass")
        return b.AddCylinder({0, 0, 0}, 0.03f, 0.006f, Color::White(), 12, AlongZ()).Build(part);
    // A cone of light widening along +z.
    if (part == "LampBeam")
        return b.AddCone({0, 0, 0.6f}, 0.25f, 1.2f, Color::White(), 16, math::Euler(-90, 0, 0))
            .Build(part);
    if (part == "DetectorBody") return DetectorBody();
    if (part == "DetectorScreen") return b.AddBox({0, 0, 0}, {0.065f, 0.002f, 0.065f}).Build(part);
    if (part == "DetectorAntenna") return DetectorAntenna();
    if (part == "MagnifierHandle") return MagnifierHandle();
    if (part == "MagnifierLens")
        return b.AddCylinder({0, 0, 0}, 0.042f, 0.004f, Color::White(), 16, AlongZ()).Build(part);
    return nullptr;
}

void ToolModel::Visit(FieldVisitor& v) {
    GW_FIELD(v, part);
    GW_FIELD(v, materialColours);
    GW_FIELD(v, unlit);
    GW_FIELD(v, transparent);
    GW_FIELD(v, emissionColour);
}

void ToolModel::Awake() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    std::shared_ptr<Mesh> mesh = Build(part);
    if (!mesh) {
        LogError("ToolModel: no part named \"" + part + "\" on " + gameObject()->name);
        return;
    }
    renderer->mesh = mesh;
    renderer->castShadows = false;
    if (materialColours.empty()) return;
    std::vector<std::shared_ptr<Material>> list;
    for (const Color& c : materialColours) {
        auto m = Material::Colored(c, unlit ? shaders::kUnlit : shaders::kLit);
        // A see-through colour blends; a fully clear one leaves the drawing to the other
        // materials (a part whose one lit material is not the first).
        m->SetTransparent(transparent || c.a < 1.f);
        if (emissionColour.a > 0.f) m->SetColor("_EmissionColor", emissionColour);
        list.push_back(std::move(m));
    }
    renderer->SetMaterials(std::move(list));
}

GW_REGISTER_COMPONENT(ToolModel);

}  // namespace gw
