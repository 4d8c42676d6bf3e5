/*
 * Exposes the fields that graphics share to visitors and finds the object's RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace gw {

void Graphic::Visit(FieldVisitor& v) {
    GW_FIELD(v, color);
    GW_FIELD(v, raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace gw
