#pragma once
// Base of everything a widget draws (Image, Text). At most one Graphic per object. A graphic
// with raycastTarget takes pointer hits at its rect, even where it is transparent, so an
// invisible image can be a touch area; with raycastTarget off, clicks pass through it.
#include "engine/core/GameObject.h"

namespace gw {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Visit(FieldVisitor& v) override;
    RectTransform* rectTransform() const;
};

}  // namespace gw
