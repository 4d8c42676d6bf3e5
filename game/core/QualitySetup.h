#pragma once
// Applies the quality level (the player's, or on the first run one chosen from the device
// tier) and renders at a reduced resolution on large screens. Kept across scene changes.
#include "engine/core/GameObject.h"

namespace gw {

struct DeviceTier;

class QualitySetup final : public Component {
    GW_COMPONENT(QualitySetup)
public:
    static constexpr const char* kQualityKey = "QualityLevel";
    static constexpr int kLevels = 3;  // 0 lowest, 1 middle, 2 highest
    /// The scene picture's scale at the lowest level on a software renderer.
    static constexpr float kSoftwareSceneScale = 0.75f;

    void Awake() override;
    void Start() override;

    /// The level applied last (1 before any set-up ran).
    static int CurrentLevel() { return currentLevel_; }
    /// The level of a first run on a device of this tier.
    static int FirstRunLevel(const DeviceTier& tier, bool supportsInstancing);
    /// Sets the render switches of a level and remembers it.
    static void ApplyLevel(int level);
    /// The player's choice: applied at once (the renderer reads its switches every frame) and
    /// stored for the next start. A level out of range changes nothing.
    static void ChooseLevel(int level);
    /// The level after `level`, round from the highest to the lowest.
    static int NextLevel(int level) { return (level + 1 + kLevels) % kLevels; }
    /// The text key naming a level for the player ("SETTINGS_QUALITY_0" ...).
    static const char* LevelKey(int level);

    /// The chosen render size, 0 x 0 until one was chosen.
    static int targetWidth() { return targetWidth_; }
    static int targetHeight() { return targetHeight_; }
    /// The design size for a screen: 1920 x 1080 (high tier) or 1280 x 720, no wider than the
    /// screen, and no taller than the screen is wide.
    static void DesignSize(bool highTier, int screenWidth, int& width, int& height);
    /// Widens the design to the display's shape; when narrower than the display it becomes the
    /// target size, whose width then changes by one (odd down, even up). True when the render
    /// resolution should be set to the target.
    static bool ApplyDesignSize(int width, int height, int displayWidth, int displayHeight);
    /// Forgets the chosen size and level (tests).
    static void Reset();

private:
    static inline int currentLevel_ = 1;
    static inline int targetWidth_ = 0;
    static inline int targetHeight_ = 0;
};

}  // namespace gw
