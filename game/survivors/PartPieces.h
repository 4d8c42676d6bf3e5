#pragma once
// A body part made of several pieces, each hanging on its own bone of the procedural
// skeleton (a shirt: the body on the spine, a sleeve on each shoulder). The part's object
// holds the main piece; switching it on or off switches the other pieces with it, so the
// part shows and hides as one while every piece moves with its bone for free.
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class PartPieces final : public Component {
    GW_COMPONENT(PartPieces)
public:
    std::vector<Ref<GameObject>> pieces;

    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    void Show(bool shown);
};

}  // namespace gw
