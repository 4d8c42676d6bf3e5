/*
 * Turns the platform, model and chip name into tier flags by plain substring search. Current()
 * gathers the facts, passes them to Classify and keeps the answer in one shared slot until
 * Forget() empties it. The first Current() belongs after the engine exists, because whatever it
 * judges then is what later callers get.
 */
#include "game/core/DeviceTier.h"

#include <initializer_list>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace gw {

namespace {

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (std::string_view p : parts)
        if (text.find(p) != std::string_view::npos) return true;
    return false;
}

// Built on first use, so it is ready even for a caller running during static initialisation.
std::optional<DeviceTier>& Slot() {
    static std::optional<DeviceTier> slot;
    return slot;
}

}  // namespace

DeviceTier DeviceTier::Classify(const DeviceFacts& f) {
    DeviceTier t;
    if (f.isIOS) t.isHighTier = true;

    const std::string_view model = f.model;
    if (ContainsAny(model, {"iPhone19", "iPhone18", "iPhone17", "iPhone16", "iPhone15", "iPhone14",
                            "iPhone13", "iPhone12", "iPhone11", "iPhone10", "iPad7", "iPad8",
                            "iPad9", "iPad10", "iPad11", "iPad12", "iPad13", "iPad14", "iPad15"}))
        t.isHighTier = true;
    // Nothing clears the flag set above: "iPhone5,1" on iOS leaves with both high and low set.
    if (ContainsAny(model, {"iPhone5", "iPhone4"}) || !f.supportsInstancing) t.isLowTier = true;

    const std::string_view chip = f.chipName;
    if (chip.find("Adreno") != std::string_view::npos) {
        if (ContainsAny(chip,
                        {"750", "740", "730", "680", "660", "650", "640", "630", "540", "530"}))
            t.isHighTier = true;
        if (ContainsAny(chip, {"506", "505", "504", "405", "320", "308", "306", "305", "304", "302",
                               "205", "225", "203", "200"}) ||
            !f.supportsInstancing)
            t.isLowTier = true;
    }
    if (chip.find("Mali") != std::string_view::npos) {
        // The high list has to be tried first: "Mali-G710" also contains "G71" and would otherwise
        // land in the middle tier. A name in neither list, such as "Mali-G52", falls through to
        // low.
        if (ContainsAny(chip, {"G610", "G710", "G78", "G77"})) {
            t.isHighTier = true;
        } else if (ContainsAny(chip, {"G76", "G75", "G74", "G73", "G72", "G71", "G68", "G57"})) {
            // the middle tier: no flag
        } else {
            t.isLowTier = true;
        }
    }
    if (f.isAndroid && chip.find("PowerVR") != std::string_view::npos) t.isLowTier = true;
    if (chip.find("Xclipse") != std::string_view::npos) t.isHighTier = true;
    if (ContainsAny(chip, {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}))
        t.isSoftware = true;
    return t;
}

DeviceFacts DeviceTier::CurrentFacts() {
    DeviceFacts f;
    // Without an engine the default facts stand: no platform, empty names, instancing supported.
    // Classify sets no flag for them.
    if (!Engine::HasCurrent()) return f;
    const DeviceInfo& info = Renderer::Get().deviceInfo();
    f.isIOS = info.operatingSystem == "iOS";
    f.isAndroid = info.operatingSystem == "Android";
    if (info.isMobilePlatform) f.model = info.deviceModel;
    f.chipName = info.graphicsDeviceName;
    f.supportsInstancing = info.supportsInstancing;
    return f;
}

const DeviceTier& DeviceTier::Current() {
    auto& slot = Slot();
    if (!slot) slot = Classify(CurrentFacts());
    return *slot;
}

void DeviceTier::Forget() {
    Slot().reset();
}

}  // namespace gw
