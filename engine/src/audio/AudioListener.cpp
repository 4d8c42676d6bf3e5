/*
 * Keeps a listener registered with the audio system while enabled. The system pointer is fetched
 * once, when a current engine exists, then reused for removal.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace gw {

GW_REGISTER_COMPONENT(AudioListener);

AudioListener::~AudioListener() {
    if (system_) system_->RemoveListener(this);
}

void AudioListener::OnEnable() {
    if (!system_ && Engine::HasCurrent()) system_ = &AudioSystem::Current();
    if (system_) system_->AddListener(this);
}

void AudioListener::OnDisable() {
    if (system_) system_->RemoveListener(this);
}

}  // namespace gw
