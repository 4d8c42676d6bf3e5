/*
 * Applies the unlocked and connection states to the entry's image; the two flags are stored even
 * when there is no image.
 */
#include "game/base/ShopEntryMark.h"

#include "engine/ui/Image.h"

namespace gw {

void ShopEntryMark::Visit(FieldVisitor& v) {
    GW_FIELD(v, image);
}

void ShopEntryMark::Awake() {
    // An image assigned in the scene takes precedence over the object's own.
    if (!image) image = Ref<Image>(GetComponent<Image>());
}

void ShopEntryMark::SetUnlocked(bool isUnlock) {
    unlocked = isUnlock;
    if (Image* i = image.Get()) i->SetEnabled(isUnlock);
}

void ShopEntryMark::SetConnection(bool isConnect, const Color& color) {
    connected = isConnect;
    if (Image* i = image.Get()) i->color = color;
}

GW_REGISTER_COMPONENT(ShopEntryMark);

}  // namespace gw
