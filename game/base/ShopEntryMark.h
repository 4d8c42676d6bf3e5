#pragma once
// The mark of one supplies-shop entry: hidden while nothing built serves the entry, then
// coloured by whether what serves it has power.
#include "engine/core/GameObject.h"

namespace gw {

class Image;

class ShopEntryMark final : public Component {
    GW_COMPONENT(ShopEntryMark)
public:
    Ref<Image> image;
    bool unlocked = false;
    bool connected = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// The image shows exactly while unlocked.
    void SetUnlocked(bool isUnlock);
    void SetConnection(bool isConnect, const Color& color);
};

}  // namespace gw
