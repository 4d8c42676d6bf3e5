#include "engine/ui/Screen.h"

#include <algorithm>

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

}  // namespace gw
