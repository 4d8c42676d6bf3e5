#pragma once
// Where sound is heard from: put one on the main camera. The listener takes this object's
// world pose every mix. With several enabled listeners the one enabled last hears; with
// none the listener stands at the origin facing +Z.
#include "engine/core/GameObject.h"

namespace gw {

class AudioSystem;

class AudioListener final : public Component {
    GW_COMPONENT(AudioListener)
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace gw
