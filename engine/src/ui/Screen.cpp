/*
 * Gives access to the screen size and the interface and text scales kept in the current UISystem.
 * Without one, the getters fall back to defaults and the setters do nothing.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

#include "UISystem.h"

namespace gw {

int Screen::width() {
    auto* ui = ui::UISystem::Current();
    return ui ? ui->screenWidth : kDefaultWidth;
}

int Screen::height() {
    auto* ui = ui::UISystem::Current();
    return ui ? ui->screenHeight : kDefaultHeight;
}

void Screen::SetSize(int width, int height) {
    if (auto* ui = ui::UISystem::Current()) {
        ui->screenWidth = std::max(1, width);
        ui->screenHeight = std::max(1, height);
    }
}

namespace {
float Held(float v, float lo, float hi) {
    // The finite test is needed because std::clamp would let a NaN through.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 1.f;
}
}  // namespace

float Screen::interfaceScale() {
    auto* ui = ui::UISystem::Current();
    return ui ? ui->interfaceScale : 1.f;
}

void Screen::SetInterfaceScale(float scale) {
    if (auto* ui = ui::UISystem::Current())
        ui->interfaceScale = Held(scale, kMinInterfaceScale, kMaxInterfaceScale);
}

void Screen::SetTextScale(float factor, float minimumAt1080) {
    if (auto* ui = ui::UISystem::Current()) {
        ui->textScale = Held(factor, 0.5f, 2.f);
        ui->textMinimumAt1080 =
            std::isfinite(minimumAt1080) ? std::clamp(minimumAt1080, 0.f, 200.f) : 0.f;
    }
}

float Screen::textScale() {
    auto* ui = ui::UISystem::Current();
    return ui ? ui->textScale : 1.f;
}

float Screen::TextPixelSize(float fontSize, float pixelsPerUnit) {
    const auto* ui = ui::UISystem::Current();
    float size = fontSize * pixelsPerUnit;
    if (!ui) return std::max(1.f, size);
    size *= ui->textScale;
    // The minimum grows with the screen height: 12 at 1080 becomes 24 at 2160. The text scale
    // applies to the requested size but not to this minimum, and the largest of the three values
    // wins.
    const float minimum = ui->textMinimumAt1080 * static_cast<float>(ui->screenHeight) / 1080.f;
    return std::max({1.f, size, minimum});
}

}  // namespace gw
