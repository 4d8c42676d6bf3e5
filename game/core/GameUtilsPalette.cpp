// The colours the game's rich text names. Amounts, counts and warnings are written as
// "<color=green>", "<color=red>", "<color=orange>" and "<color=grey>"; on the dark green and
// grey panels of the interface the web colours of those names read poorly (green #008000 on
// a dark panel is under 3 : 1), so the interface draws them in lighter tones of the same hue
// that keep at least 4.5 : 1 on every panel they appear on.
#include "engine/ui/RichText.h"
#include "game/core/GameUtils.h"

namespace gw {

void GameUtils::UseTextPalette() {
    ui::SetNamedColor("green", Color(0.56f, 0.86f, 0.50f));  // #8FDB80
    ui::SetNamedColor("red", Color(1.f, 0.58f, 0.52f));      // #FF9485
    ui::SetNamedColor("orange", Color(1.f, 0.73f, 0.38f));   // #FFBA61
    ui::SetNamedColor("grey", Color(0.72f, 0.72f, 0.70f));   // #B8B8B3
    ui::SetNamedColor("gray", Color(0.72f, 0.72f, 0.70f));
}

}  // namespace gw
