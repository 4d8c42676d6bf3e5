/*
 * Sets the positions and sizes of a UI group's children, either along one row or column or in a
 * grid. Arrange and GridLayoutGroup::Rebuild both gather the eligible children, work out places
 * measured from the group's top-left corner with y down, and pass each result to PlaceChild, which
 * turns it into anchors, size and offset on the child. Arrange also reads the children's current
 * sizes on an axis it does not control, so there a child keeps the size it was given elsewhere.
 * ReadSettings flattens a group's settings into floats, base class values first.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace gw {

GW_REGISTER_COMPONENT(HorizontalLayoutGroup);
GW_REGISTER_COMPONENT(VerticalLayoutGroup);
GW_REGISTER_COMPONENT(GridLayoutGroup);
GW_REGISTER_COMPONENT(LayoutElement);

void RectOffset::Visit(FieldVisitor& v) {
    GW_FIELD(v, left);
    GW_FIELD(v, right);
    GW_FIELD(v, top);
    GW_FIELD(v, bottom);
}

void LayoutElement::Visit(FieldVisitor& v) {
    GW_FIELD(v, ignoreLayout);
    GW_FIELD(v, preferredWidth);
    GW_FIELD(v, preferredHeight);
}

void LayoutGroup::Visit(FieldVisitor& v) {
    GW_FIELD(v, padding);
    GW_FIELD(v, childAlignment);
}

// Appends without clearing, so a derived class can call this first and add its own values behind.
// The enum is cast to float to fit the one flat list.
void LayoutGroup::ReadSettings(std::vector<float>& out) const {
    out.insert(out.end(), {padding.left, padding.right, padding.top, padding.bottom,
                           static_cast<float>(childAlignment)});
}

// Keeps the order of the hierarchy, which becomes the order of the layout. A child that is skipped
// here takes no slot and no spacing, and its rect is left as it is.
void LayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (go->IsDestroyed() || !go->activeSelf()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        // The opt-out counts only while the LayoutElement is enabled; disabling the component puts
        // the child back into the layout.
        if (const LayoutElement* e = go->GetComponent<LayoutElement>();
            e && e->enabled() && e->ignoreLayout)
            continue;
        out.push_back(rt);
    }
}

// Takes the child's top-left corner in y-down units and converts it to the pivot's offset in the
// y-up parent space. For left 10, top 20, a size of 100 x 40 and a centred pivot, the offset is
// (10 + 50, -(20 + 20)) = (60, -40).
void LayoutGroup::PlaceChild(RectTransform& child, float left, float top, float width,
                             float height) {
    // With both anchors on the parent's top-left corner the anchor span is zero, so sizeDelta is
    // the child's whole size. Any stretching set on the child before is overwritten.
    child.anchorMin = child.anchorMax = Vector2(0, 1);
    child.sizeDelta = Vector2(width, height);
    child.anchoredPosition =
        Vector2(left + child.pivot.x * width, -(top + (1.f - child.pivot.y) * height));
}

// Decides each axis on its own: a negative preferred value keeps the fallback, while zero is a
// real preferred size. A disabled LayoutElement has no say.
Vector2 LayoutGroup::PreferredSize(const RectTransform& child, const Vector2& fallback) {
    Vector2 size = fallback;
    if (const LayoutElement* e = child.GetComponent<LayoutElement>(); e && e->enabled()) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

void HorizontalOrVerticalLayoutGroup::Visit(FieldVisitor& v) {
    LayoutGroup::Visit(v);
    GW_FIELD(v, spacing);
    GW_FIELD(v, childControlWidth);
    GW_FIELD(v, childControlHeight);
    GW_FIELD(v, childForceExpandWidth);
    GW_FIELD(v, childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::ReadSettings(std::vector<float>& out) const {
    LayoutGroup::ReadSettings(out);
    out.insert(out.end(), {spacing, static_cast<float>(childControlWidth),
                           static_cast<float>(childControlHeight),
                           static_cast<float>(childForceExpandWidth),
                           static_cast<float>(childForceExpandHeight)});
}

// Measures all children first, because the free space depends on their total, then places them in
// a second pass. Both passes use axis indices instead of x and y, so rows and columns share the
// code.
void HorizontalOrVerticalLayoutGroup::Arrange(bool vertical) {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    // The buffers keep their capacity between calls. All groups on a thread share them, so nothing
    // called from the loops below may start another Arrange on the same thread.
    static thread_local std::vector<RectTransform*> children;
    static thread_local std::vector<Vector2> sizes;
    CollectChildren(children);
    // From here on n is at least 1, so the unsigned n - 1 cannot wrap and the share is not divided
    // by zero.
    if (children.empty()) return;

    // Work in (main, cross) coordinates measured from the top-left, y down.
    const int mainAxis = vertical ? 1 : 0, crossAxis = vertical ? 0 : 1;
    const ui::Rect groupRect = self->rect();
    Vector2 groupSize = groupRect.size();
    // A child's rect follows from the group's alone (a child that is a canvas outside any
    // other canvas would cover the screen instead: asked the long way).
    const bool inCanvas = self->canvas() != nullptr;
    Vector2 padStart(padding.left, padding.top);
    Vector2 available =
        groupSize - Vector2(padding.left + padding.right, padding.top + padding.bottom);
    const bool controlMain = vertical ? childControlHeight : childControlWidth;
    const bool controlCross = vertical ? childControlWidth : childControlHeight;
    const bool expandMain = vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical ? childForceExpandWidth : childForceExpandHeight;
    // Fraction of the free space before the content, per axis (top-down for y).
    Vector2 align(ui::AlignX(childAlignment), ui::AlignY(childAlignment));

    const std::size_t n = children.size();
    sizes.assign(n, Vector2(0));
    float total = spacing * static_cast<float>(n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 current =
            (inCanvas ? ui::ChildRect(groupRect, *children[i]) : children[i]->rect()).size();
        // A controlled size starts from the preferred size; when it also expands, from
        // nothing, so the children share the space equally.
        Vector2 fallback = current;
        // A preferred size still counts when expanding; only children without one start from zero.
        // In a 300 wide row with no padding or spacing, where one of two controlled children
        // prefers 100, the sizes start as 100 and 0, the free 200 is split into shares of 100, and
        // the widths end as 200 and 100.
        if (controlMain && expandMain) fallback[mainAxis] = 0.f;
        Vector2 preferred = PreferredSize(*children[i], fallback);
        sizes[i][mainAxis] = controlMain ? preferred[mainAxis] : current[mainAxis];
        sizes[i][crossAxis] = controlCross ? preferred[crossAxis] : current[crossAxis];
        total += sizes[i][mainAxis];
    }
    // Content larger than the group leaves no free space instead of a negative one: the children
    // are not shrunk, start at the padding and run past the far edge.
    float freeMain = std::max(0.f, available[mainAxis] - total);
    float share = expandMain ? freeMain / static_cast<float>(n) : 0.f;
    // When expanding, the free space is already part of the slots, so the first one begins at the
    // padding. Otherwise the free space is put before the content by the alignment: with 100 free
    // and a fraction of 0.5 the row starts 50 after the padding.
    float cursor = padStart[mainAxis] + (expandMain ? 0.f : freeMain * align[mainAxis]);

    for (std::size_t i = 0; i < n; ++i) {
        Vector2 size = sizes[i];
        // The slot is the room reserved on the main axis, the size is what the child fills. An
        // expanding child whose size is not controlled keeps its size and is aligned in the larger
        // slot: size 50, share 30 and a fraction of 0.5 put it 15 into the slot.
        float slot = size[mainAxis];
        if (expandMain) {
            if (controlMain) size[mainAxis] += share;
            slot += share;
        }
        if (controlCross && expandCross) size[crossAxis] = available[crossAxis];
        Vector2 pos;
        pos[mainAxis] = cursor + (slot - size[mainAxis]) * align[mainAxis];
        pos[crossAxis] =
            padStart[crossAxis] + (available[crossAxis] - size[crossAxis]) * align[crossAxis];
        PlaceChild(*children[i], pos.x, pos.y, size.x, size.y);
        // Advances by the slot, not the size, so that room left around a child is not handed to
        // the next one.
        cursor += slot + spacing;
    }
}

void GridLayoutGroup::Visit(FieldVisitor& v) {
    LayoutGroup::Visit(v);
    GW_FIELD(v, cellSize);
    GW_FIELD(v, spacing);
    GW_FIELD(v, startCorner);
    GW_FIELD(v, startAxis);
    GW_FIELD(v, constraint);
    GW_FIELD(v, constraintCount);
}

void GridLayoutGroup::ReadSettings(std::vector<float>& out) const {
    LayoutGroup::ReadSettings(out);
    out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y,
                           static_cast<float>(startCorner), static_cast<float>(startAxis),
                           static_cast<float>(constraint), static_cast<float>(constraintCount)});
}

// Gives each child exactly cellSize, whatever its own or its preferred size. The grid's column and
// row counts are settled first, then the block is aligned, then the cells are filled.
void GridLayoutGroup::Rebuild() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    static thread_local std::vector<RectTransform*> children;
    CollectChildren(children);
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    Vector2 groupSize = self->rect().size();
    Vector2 available =
        groupSize - Vector2(padding.left + padding.right, padding.top + padding.bottom);
    Vector2 step = cellSize + spacing;

    // Counts the cells that fit in a length. The last cell needs no gap after it, so one gap is
    // added to the space: 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small
    // addend keeps rounding from losing a cell that fits exactly, and a pitch of zero or less
    // yields one cell instead of a bad division.
    auto fit = [](float space, float cell, float gap) {
        if (cell + gap <= 0.f) return 1;
        return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    int cols = 1, rows = 1;
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            cols = count;
            // Division rounded up, so a partly filled last row still counts: 7 children in 3
            // columns give (7 + 2) / 3 = 3 rows.
            rows = (n + cols - 1) / cols;
            break;
        case GridConstraint::FixedRowCount:
            rows = count;
            cols = (n + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                // Capped at n so that unused columns do not widen the block: two children with
                // room for five are aligned as a block of two.
                cols = std::min(n, fit(available.x, cellSize.x, spacing.x));
                rows = (n + cols - 1) / cols;
            } else {
                rows = std::min(n, fit(available.y, cellSize.y, spacing.y));
                cols = (n + rows - 1) / rows;
            }
            break;
    }
    Vector2 block(cols * cellSize.x + (cols - 1) * spacing.x,
                  rows * cellSize.y + (rows - 1) * spacing.y);
    // Aligns the whole block, so a short last line stays on the grid instead of being centred by
    // itself. The difference may be negative: a block 40 too wide with a fraction of 0.5 starts 20
    // before the padding edge.
    Vector2 origin(padding.left + (available.x - block.x) * ui::AlignX(childAlignment),
                   padding.top + (available.y - block.y) * ui::AlignY(childAlignment));
    const bool fromRight =
        startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom =
        startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (startAxis == GridAxis::Horizontal) {
            col = i % cols;
            row = i / cols;
        } else {
            row = i % rows;
            col = i / rows;
        }
        // Mirrors within the full grid, so a short last line also begins at the start corner. With
        // 3 columns filled by rows, child 3 falls on column 0 of row 1 and moves to column 2 when
        // starting from the right.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        PlaceChild(*children[static_cast<std::size_t>(i)], origin.x + col * step.x,
                   origin.y + row * step.y, cellSize.x, cellSize.y);
    }
}

}  // namespace gw
