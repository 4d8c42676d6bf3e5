#pragma once
// The hint panel: subtitles and spoken lines, short messages.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/days/SpeechLine.h"

namespace gw {

class HintPanel final : public Component, public SceneSingleton<HintPanel> {
    GW_COMPONENT(HintPanel)
public:
    /// Shows the line's text (and plays its voice when the panel speaks it).
    void ShowHint(const SpeechLine& speakData, bool autoHide);
    void HideHint();
};

}  // namespace gw
