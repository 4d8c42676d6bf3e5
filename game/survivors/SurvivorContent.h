#pragma once
// The survivors' generated content: mark pictures (one family of shapes per category, so a
// player can tell not-infector, possible and definite marks apart), face details, skin and
// fabric pictures, hair ramps, the mark definitions with their placements, the luggage item
// templates and the speech-line sets. Everything is made once per process and shared.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.h"
#include "game/survivors/ColourGradient.h"
#include "game/survivors/SurvivorRecords.h"
#include "game/ui/SpeechLine.h"

namespace gw {

class SurvivorContent {
public:
    SurvivorContent() = delete;

    static constexpr int kLinesPerSet = 5;

    /// The mark's own picture (transparent around the mark, clamped).
    static std::shared_ptr<Texture2D> MarkTexture(MarkKind kind);
    /// The soft halo drawn under possible and definite marks; null for not-infector marks.
    static std::shared_ptr<Texture2D> MarkHalo(MarkKind kind);
    /// All twelve mark kinds with their paint types and placements.
    static std::vector<ScarData> ScarDefinitions();

    static std::vector<std::shared_ptr<Texture2D>> FaceDetailTextures();
    static std::vector<std::shared_ptr<Texture2D>> SkinTextures();
    /// Fabric pictures for a clothing slot (or hair/accessory colours when asked).
    static std::vector<std::shared_ptr<Texture2D>> FabricTextures(int palette);
    static std::vector<ColourGradient> HairGradients();

    /// Prefab paths of a luggage item set; a template's id is its index.
    static std::vector<std::string> ItemTemplates(ItemClass itemClass);
    /// The lines of one set ("ARRIVAL", "LIQUIDATION", "BLOCK", "CONFISCATION", "QUARANTINE"):
    /// keys SURVIVOR_<SET>_<n>, spoken by the survivor itself.
    static std::vector<SpeechLine> Lines(std::string_view set);
};

}  // namespace gw
