/*
 * Hands one opening or closing to the leaves and lets the caller know once. The action travels
 * with the last leaf in the list that still exists, so Open and Close look that leaf up first.
 * isOpen changes when the movement starts, so a Toggle halfway through reverses it.
 */
#include "game/player/DoorGroup.h"

#include "game/player/DoorLeaf.h"

namespace gw {

namespace {

/// The index of the last leaf that still exists, or -1.
int LastLeaf(const std::vector<Ref<DoorLeaf>>& leaves) {
    for (int i = static_cast<int>(leaves.size()) - 1; i >= 0; --i)
        if (leaves[static_cast<std::size_t>(i)].Get()) return i;
    return -1;
}

}  // namespace

void DoorGroup::Visit(FieldVisitor& v) {
    GW_FIELD(v, leaves);
}

void DoorGroup::Open(const Vector3& pos, std::function<void()> action) {
    isOpen = true;
    const int last = LastLeaf(leaves);
    // With no leaf left to carry the action, it runs here at once.
    if (last < 0) {
        if (action) action();
        return;
    }
    for (int i = 0; i <= last; ++i)
        if (DoorLeaf* leaf = leaves[static_cast<std::size_t>(i)].Get())
            leaf->Open(pos, i == last ? action : nullptr);
}

void DoorGroup::Close(std::function<void()> action) {
    isOpen = false;
    const int last = LastLeaf(leaves);
    if (last < 0) {
        if (action) action();
        return;
    }
    for (int i = 0; i <= last; ++i)
        if (DoorLeaf* leaf = leaves[static_cast<std::size_t>(i)].Get())
            leaf->Close(i == last ? action : nullptr);
}

void DoorGroup::Toggle(const Vector3& pos) {
    if (isOpen)
        Close();
    else
        Open(pos);
}

GW_REGISTER_COMPONENT(DoorGroup);

}  // namespace gw
