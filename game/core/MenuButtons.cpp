/*
 * The owner goes to AddListener with a closure that holds its own copy of the action, so the
 * caller's function object need not outlive the call.
 */
#include "game/core/MenuButtons.h"

#include "engine/ui/Button.h"
#include "game/core/AudioManager.h"

namespace gw {

void PlayButtonClick() {
    if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
}

void WireButton(const Ref<Button>& button, Component* owner, std::function<void()> action) {
    Button* b = button.Get();
    if (!b) return;
    b->onClick.AddListener(owner, [action = std::move(action)] {
        PlayButtonClick();
        action();
    });
}

}  // namespace gw
