#pragma once
// A building in the base menu: shows its level and whether it is built or can be built, and
// opens the building window. A building may wait for a prerequisite building.
//
// The menu and the base live in different files, so a button names its buildings by scene
// object name when its references are not set; the names are resolved when it starts.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"

namespace gw {

class Building;
class Button;
class Text;

class BuildingButton : public Component {
    GW_COMPONENT(BuildingButton)
public:
    // Scene settings.
    Ref<Building> prerequisite;
    Ref<Building> building;
    std::string prerequisiteName;
    std::string buildingName;
    Ref<Text> levelText;
    Ref<GameObject> builtMark;
    Ref<GameObject> availableMark;
    Ref<GameObject> secondMark;
    Ref<Button> button;

    void Visit(FieldVisitor& v) override;
    void Start() override;

    // Overridable, in this order.
    /// Subscribes to its buildings and wires its button (once; done when it starts).
    virtual void Setup();
    virtual void Refresh();
    virtual void PowerChanged(bool isConnect);

    bool IsSetUp() const { return setUp_; }

protected:
    static void SetShown(const Ref<GameObject>& object, bool shown);
    /// Opens the building window on the building.
    virtual void OnClick();

private:
    bool setUp_ = false;
};

}  // namespace gw
