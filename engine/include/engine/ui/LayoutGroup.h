#pragma once
// Layout groups arrange the rects of their active children (those without
// LayoutElement.ignoreLayout), in sibling order, inside their own rect less the padding.
// Arranged children are anchored at the parent's top-left corner; their pivots are kept.
// Layouts are rebuilt once a frame and before every hit test and draw (ui::RebuildLayouts);
// Rebuild() applies one at once.
//
// Horizontal and vertical groups place children one after another along their axis with
// `spacing` between them (vertical: top to bottom). Each child keeps its own size unless the
// group controls that size: a controlled size is the child's LayoutElement preferred size
// (else its current size); with childForceExpand as well, the children share the free space
// equally along the axis (on top of any preferred size) and fill the group across it.
// childForceExpand without size control spreads the children instead, each centred by
// childAlignment in an equal slot. Whatever space is left places the block by childAlignment.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Alignment.h"

namespace gw {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Visit(FieldVisitor& v);
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Visit(FieldVisitor& v) override;
    virtual void Rebuild() = 0;
    /// Appends every setting of the group the arrangement is made from (its rect and its
    /// children aside), so a change can be told without arranging again.
    virtual void ReadSettings(std::vector<float>& out) const;

protected:
    /// The children the group arranges, in sibling order.
    void CollectChildren(std::vector<RectTransform*>& out) const;
    /// Sets a child's rect from its top-left offset inside the group (y down) and size.
    static void PlaceChild(RectTransform& child, float left, float top, float width,
                           float height);
    /// Preferred size of a child: its LayoutElement's where set, else `fallback`.
    static Vector2 PreferredSize(const RectTransform& child, const Vector2& fallback);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Visit(FieldVisitor& v) override;
    void ReadSettings(std::vector<float>& out) const override;

protected:
    void Arrange(bool vertical);
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    GW_COMPONENT(HorizontalLayoutGroup)
public:
    void Rebuild() override { Arrange(false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    GW_COMPONENT(VerticalLayoutGroup)
public:
    void Rebuild() override { Arrange(true); }
};

}  // namespace gw
