/*
 * Polls touch screen use every frame but switches the listed holders only when it changes.
 */
#include "game/ui/TouchKit.h"

#include "engine/input/Input.h"

namespace gw {

void TouchKit::Visit(FieldVisitor& v) {
    GW_FIELD(v, touchOnly);
}

void TouchKit::Start() {
    // Applied without comparing, because shown_ starts true whatever the holders' real state.
    Apply(Input::touchScreenInUse());
}

void TouchKit::Update() {
    const bool want = Input::touchScreenInUse();
    if (want != shown_) Apply(want);
}

void TouchKit::Apply(bool show) {
    shown_ = show;
    for (const Ref<GameObject>& ref : touchOnly)
        if (GameObject* holder = ref.Get()) holder->SetActive(show);
}

GW_REGISTER_COMPONENT(TouchKit);

}  // namespace gw
