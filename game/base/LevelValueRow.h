#pragma once
// One value row of the building window: icon, label and value.
#include "engine/core/GameObject.h"

namespace gw {

class CanvasGroup;
class Image;
class Text;

class LevelValueRow final : public Component {
    GW_COMPONENT(LevelValueRow)
public:
    Ref<CanvasGroup> panel;
    Ref<Image> iconImage;
    Ref<Text> labelText;
    Ref<Text> valueText;

    void Visit(FieldVisitor& v) override;

    void SetShown(bool shown);
    bool IsShown() const;
    void SetValue(int value);
};

}  // namespace gw
