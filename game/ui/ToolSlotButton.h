#pragma once
// A slot of the tool bar: the tool's name and icon, a frame while it is the held tool. A
// click takes that tool in hand.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class Button;
class Image;
class Text;

class ToolSlotButton : public Component {
    GW_COMPONENT(ToolSlotButton)
public:
    // Scene settings.
    Ref<Button> button;
    Ref<Text> nameText;
    Ref<Image> iconImage;
    Ref<GameObject> selectionFrame;
    int slotIndex = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    // Overridable, in this order.
    virtual void ShowSelected();
    virtual void ShowUnselected();

    /// The tool's display name and icon.
    void ShowTool(const std::string& displayName, const std::string& icon);
    bool IsSelectedShown() const;
};

}  // namespace gw
