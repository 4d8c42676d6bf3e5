#include "game/core/QualitySetup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Preferences.h"
#include "engine/render/Renderer.h"
#include "game/core/DeviceTier.h"

namespace gw {

int QualitySetup::FirstRunLevel(const DeviceTier& tier, bool supportsInstancing) {
    if (tier.isHighTier) return 2;
    if (tier.isLowTier || tier.isSoftware) return 0;
    return supportsInstancing ? 1 : 0;
}

void QualitySetup::ApplyLevel(int level) {
    currentLevel_ = level;
    if (!Engine::HasCurrent()) return;
    Renderer& r = Renderer::Get();
    // The device drawing now (the judged tier is kept from before any window may have opened).
    const bool software = DeviceTier::Classify(DeviceTier::CurrentFacts()).isSoftware;
    // Our renderer's equivalents of the three levels: shadows cost the most, then the local
    // lights and the surfaces' patterns on every pixel.
    r.shadowsEnabled = level > 0;
    r.shadowMapSize = level >= 2 ? 2048 : 1024;
    r.shadowDistance = level >= 2 ? 40.f : 25.f;
    r.localLightLimit = level > 0 ? 8 : 4;
    r.surfaceDetail = level > 0 ? 2 : 1;
    r.instancing = r.deviceInfo().supportsInstancing;
    // Where the CPU draws, every pixel is shaded in turn: shade each covered pixel once at
    // every level, and at the lowest draw the scene at three quarters of the size.
    r.depthPrepass = software;
    r.sceneScale = software && level == 0 ? kSoftwareSceneScale : 1.f;
}

void QualitySetup::ChooseLevel(int level) {
    if (level < 0 || level >= kLevels) return;
    ApplyLevel(level);
    Preferences::SetInt(kQualityKey, level);
}

const char* QualitySetup::LevelKey(int level) {
    switch (level) {
        case 0:
            return "SETTINGS_QUALITY_0";
        case 2:
            return "SETTINGS_QUALITY_2";
        default:
            return "SETTINGS_QUALITY_1";
    }
}

void QualitySetup::DesignSize(bool highTier, int screenWidth, int& width, int& height) {
    width = std::min(screenWidth, highTier ? 1920 : 1280);
    height = highTier ? 1080 : 720;
    if (screenWidth < height) height = screenWidth;
}

bool QualitySetup::ApplyDesignSize(int w, int h, int displayWidth, int displayHeight) {
    if (targetWidth_ == 0) {
        if (targetHeight_ != 0) return false;
        if (displayWidth <= 0 || displayHeight <= 0 || w <= 0 || h <= 0) return false;
        const double aspect = static_cast<double>(displayWidth) / displayHeight;
        const double design = static_cast<double>(w) / h;
        if (design < aspect)
            w = static_cast<int>(std::floor(aspect * h));
        else if (design > aspect)
            h = static_cast<int>(std::floor(w / aspect));
        if (static_cast<double>(w) / displayWidth >= 1.0) return false;
        targetWidth_ = w;
        targetHeight_ = h;
    }
    if (targetWidth_ <= 0 || targetHeight_ <= 0) return false;
    targetWidth_ += (targetWidth_ % 2 == 1) ? -1 : 1;
    return true;
}

void QualitySetup::Reset() {
    currentLevel_ = 1;
    targetWidth_ = 0;
    targetHeight_ = 0;
}

void QualitySetup::Awake() {
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
}

void QualitySetup::Start() {
    const DeviceTier& tier = DeviceTier::Current();
    const DeviceFacts facts = DeviceTier::CurrentFacts();
    int level = FirstRunLevel(tier, facts.supportsInstancing);
    if (Preferences::HasKey(kQualityKey)) {
        level = Preferences::GetInt(kQualityKey, 1);
        if (level < 0 || level >= kLevels) level = 1;  // a hand-edited value: the default
    }
    ApplyLevel(level);
    Preferences::SetInt(kQualityKey, level);

    Renderer& r = Renderer::Get();
    int w = 0, h = 0;
    DesignSize(tier.isHighTier, r.screenWidth(), w, h);
    if (ApplyDesignSize(w, h, r.screenWidth(), r.screenHeight()))
        r.SetRenderResolution(targetWidth_, targetHeight_);
    Log("quality level " + std::to_string(level) + ", render size " +
        std::to_string(r.renderWidth()) + "x" + std::to_string(r.renderHeight()));
}

GW_REGISTER_COMPONENT(QualitySetup);

}  // namespace gw
