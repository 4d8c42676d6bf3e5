#pragma once
// The small records of a survivor: where marks may go and where they went, the evidence of
// each true symptom, queue places, and the body-part variants a template offers.
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "game/survivors/SurvivorTypes.h"

namespace gw {

class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
class GameObject;

/// One authored place a mark of some kind may be painted at.
struct ScarPlacement {
    std::string name;  // authoring only
    PaintType paintType = PaintType::Body1;
    int index = 0;                      // its position in the placement list
    std::string mainTextureProperty;    // receives mainTexture with offset and scale
    std::string secondTextureProperty;  // receives secondTexture
    Vector2 scale{1, 1};
    bool randomX = false;
    Vector2 xRange{0, 0};
    bool randomY = false;
    Vector2 yRange{0, 0};

    /// x = xRange.x, or a uniform draw in xRange when randomX; y likewise.
    Vector2 DrawOffset() const;

    void Visit(FieldVisitor& v) {
        GW_FIELD(v, name);
        GW_FIELD(v, paintType);
        GW_FIELD(v, index);
        GW_FIELD(v, mainTextureProperty);
        GW_FIELD(v, secondTextureProperty);
        GW_FIELD(v, scale);
        GW_FIELD(v, randomX);
        GW_FIELD(v, xRange);
        GW_FIELD(v, randomY);
        GW_FIELD(v, yRange);
    }
};

/// The definition of one mark kind.
struct ScarData {
    MarkKind kind = MarkKind::NotInfectorMarkA;
    std::vector<PaintType> allowedPaintTypes;
    std::shared_ptr<Texture2D> mainTexture;
    std::shared_ptr<Texture2D> secondTexture;
    std::vector<ScarPlacement> placements;

    void Visit(FieldVisitor& v) {
        GW_FIELD(v, kind);
        GW_FIELD(v, allowedPaintTypes);
        GW_FIELD(v, placements);
    }
};

/// Where a painted mark sits.
struct MarkRecord {
    MarkKind kind = MarkKind::NotInfectorMarkA;
    BodySlot slot = BodySlot::Body;
    int placement = 0;
    Vector2 offset{0, 0};

    bool operator==(const MarkRecord&) const = default;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, kind);
        GW_FIELD(v, slot);
        GW_FIELD(v, placement);
        GW_FIELD(v, offset);
    }
};

/// A true symptom that needs remembering, with its mark when it is a mark symptom (all zero
/// otherwise). A restored survivor's true lists are rebuilt from these alone.
template <class Symptom>
struct Evidence {
    Symptom symptom{};
    MarkRecord mark;

    bool HasMark() const { return IsMarkValue(static_cast<int>(symptom)); }
    bool operator==(const Evidence&) const = default;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, symptom);
        GW_FIELD(v, mark);
    }
};
using NotInfectorEvidence = Evidence<NotInfectorSymptom>;
using PossibleInfectorEvidence = Evidence<PossibleInfectorSymptom>;
using DefiniteInfectorEvidence = Evidence<DefiniteInfectorSymptom>;

/// A place in a line: position and facing.
struct QueuePosition {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
};

/// The base texture choices of one material of a part.
struct TextureVariantSet {
    int materialIndex = 0;
    std::vector<std::shared_ptr<Texture2D>> textures;
};

/// One variant a survivor template offers for a slot.
struct BodyPart {
    BodySlot slot = BodySlot::Body;
    int variant = 0;
    bool isSkinned = true;
    Ref<MeshRenderer> plainRenderer;
    Ref<SkinnedMeshRenderer> skinnedRenderer;
    std::vector<TextureVariantSet> textureSets;
    int markMaterialIndex = -1;
    int eyeMaterialIndex = -1;
    /// The eyeballs are their own small renderer; eyeMaterialIndex indexes its materials
    /// (null: the part's own renderer holds the eye material).
    Ref<MeshRenderer> eyeRenderer;
    int fatBlendShape = 0;
    int thinBlendShape = -1;

    /// The renderer that is the part: skinned or plain by isSkinned.
    MeshRenderer* Renderer() const;
    /// The renderer's object (activated when the part is chosen).
    GameObject* RendererObject() const;
    /// The part's own material `index` (null when out of range or no renderer).
    Material* MaterialAt(int index) const;
    Material* MarkMaterial() const {
        return markMaterialIndex >= 0 ? MaterialAt(markMaterialIndex) : nullptr;
    }
    Material* EyeMaterial() const;
};

}  // namespace gw
