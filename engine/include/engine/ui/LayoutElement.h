#pragma once
// Per-child settings for layout groups: leave the child out, or give it a preferred size
// other than its current one (negative means "use the current size").
#include "engine/core/GameObject.h"

namespace gw {

class LayoutElement final : public Component {
    GW_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;

    void Visit(FieldVisitor& v) override;
};

}  // namespace gw
