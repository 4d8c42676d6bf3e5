#pragma once
// The window of one building: its name, picture, description, level and values, with the
// buttons to buy it, upgrade it and switch its power. It stays on the last building shown
// and follows that building's changes until another one is shown.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Building;
class Button;
class CanvasGroup;
class Image;
class LevelValueRow;
class Text;

class BuildingWindow final : public Component, public SceneSingleton<BuildingWindow> {
    GW_COMPONENT(BuildingWindow)
public:
    // Scene settings.
    Ref<CanvasGroup> panel;
    Ref<Text> titleText;
    Ref<Image> iconImage;
    Ref<Text> descriptionText;
    Ref<Text> levelText;
    /// As many as the most value rows any building has.
    std::vector<Ref<LevelValueRow>> rows;
    Ref<Button> powerOnButton;
    Ref<Button> powerOffButton;
    Ref<Button> upgradeButton;
    Ref<Button> buyButton;
    Ref<Button> closeButton;
    /// Shown while another level can be bought.
    Ref<GameObject> upgradePriceGroup;
    Ref<GameObject> maxLevelMark;
    Ref<Text> upgradePriceText;
    Ref<Text> buildPriceText;

    // Runtime state.
    Ref<Building> current;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    void SetVisible(bool isActive);
    bool IsVisible() const;
    void ShowBuilding(Building* building);
    void Refresh();

private:
    void OnPowerChanged(bool isConnect);
    void Unsubscribe();
    bool wired_ = false;
    ui::ListenerId builtListener_ = 0;
    ui::ListenerId upgradedListener_ = 0;
    ui::ListenerId poweredListener_ = 0;
};

}  // namespace gw
