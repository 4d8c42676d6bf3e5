#pragma once
// The look of a hand-held tool part, made from low-poly pieces when the part wakes: it gives
// the MeshRenderer on its object the model named by `part` and, when `materialColours` is
// not empty, one lit material per colour (a tool that lights one of its materials needs
// that many). Parts: "MultitoolBody", "MultitoolScreen", "MultitoolLamp", "MultitoolBeam",
// "TestKitBody", "TestKitWindow", "TestKitTube", "LampBody", "LampGlass", "LampBeam",
// "DetectorBody", "DetectorScreen", "DetectorAntenna", "MagnifierHandle", "MagnifierLens".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class Mesh;

class ToolModel final : public Component {
    GW_COMPONENT(ToolModel)
public:
    std::string part;
    std::vector<Color> materialColours;
    /// Materials drawn without light (screens, beams).
    bool unlit = false;
    /// Materials blended by their alpha (beams, lenses); a colour with alpha below 1 blends
    /// anyway, so a clear colour hides that material's pass.
    bool transparent = false;
    /// The glow colour the materials take when a tool switches their emission on.
    Color emissionColour{0, 0, 0, 0};

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// The model of a part; null for a name not listed above.
    static std::shared_ptr<Mesh> Build(const std::string& part);
};

}  // namespace gw
