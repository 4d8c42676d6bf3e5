/*
 * Shows one building at a time and turns button presses into calls on it. ShowBuilding moves the
 * subscriptions from the previous building to the new one and fills in what stays fixed, such as
 * name, icon and row labels. Refresh rewrites what changes with level, built state and power. The
 * buy and upgrade handlers do not redraw anything themselves: the building's events lead back to
 * Refresh, so a refused purchase leaves the window as it was.
 */
#include "game/base/BuildingWindow.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/Building.h"
#include "game/base/LevelValueRow.h"
#include "game/base/PoweredBuilding.h"
#include "game/base/ShopSound.h"
#include "game/core/GameUtils.h"

namespace gw {

namespace {

void Show(const Ref<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

void SetText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.Get()) t->text = std::move(value);
}

}  // namespace

void BuildingWindow::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, titleText);
    GW_FIELD(v, iconImage);
    GW_FIELD(v, descriptionText);
    GW_FIELD(v, levelText);
    GW_FIELD(v, rows);
    GW_FIELD(v, powerOnButton);
    GW_FIELD(v, powerOffButton);
    GW_FIELD(v, upgradeButton);
    GW_FIELD(v, buyButton);
    GW_FIELD(v, closeButton);
    GW_FIELD(v, upgradePriceGroup);
    GW_FIELD(v, maxLevelMark);
    GW_FIELD(v, upgradePriceText);
    GW_FIELD(v, buildPriceText);
}

void BuildingWindow::Start() {
    // Guards against wiring the buttons twice, which would make one press buy or upgrade two
    // times.
    if (wired_) return;
    wired_ = true;
    if (Button* b = closeButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            SetVisible(false);
        });
    if (Button* b = powerOnButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            // The building is looked up at the time of the press, so these listeners, added once,
            // serve whichever building is shown. One without power fails the cast and nothing
            // happens.
            if (auto* powered = dynamic_cast<PoweredBuilding*>(current.Get()))
                powered->SetPowered(true);
        });
    if (Button* b = powerOffButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            if (auto* powered = dynamic_cast<PoweredBuilding*>(current.Get()))
                powered->SetPowered(false);
        });
    if (Button* b = upgradeButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            if (Building* building = current.Get()) building->Upgrade();
        });
    if (Button* b = buyButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            if (Building* building = current.Get()) building->Buy();
        });
}

void BuildingWindow::OnDestroy() {
    Unsubscribe();
}

void BuildingWindow::SetVisible(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
}

bool BuildingWindow::IsVisible() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

// Works on the building in current, so it has to run before current is replaced. If that building
// is already gone, only the ids are reset.
void BuildingWindow::Unsubscribe() {
    if (Building* old = current.Get()) {
        old->onBuilt.RemoveListener(builtListener_);
        old->onUpgraded.RemoveListener(upgradedListener_);
        // The old building's power switches must not move this window's buttons any more.
        if (auto* powered = dynamic_cast<PoweredBuilding*>(old))
            powered->poweredChanged.RemoveListener(poweredListener_);
    }
    builtListener_ = upgradedListener_ = poweredListener_ = 0;
}

void BuildingWindow::ShowBuilding(Building* building) {
    if (!building) return;
    // Already subscribed to this building, so only the changing values are redrawn; name,
    // description and labels stay as they were filled in.
    if (building == current.Get()) {
        Refresh();
        return;
    }
    Unsubscribe();
    current = Ref<Building>(building);
    SetText(titleText, building->Name());
    if (Image* i = iconImage.Get()) i->sprite = building->icon;
    SetText(descriptionText, building->Description());
    const std::vector<int> values = building->LevelValues();
    const std::size_t shown = building->statLabels.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LevelValueRow* row = rows[i].Get();
        if (!row) continue;
        // The building's label count decides how many rows are used: with 5 rows and 3 labels,
        // rows 0 to 2 are shown and 3 and 4 are hidden, clearing what a previous building left
        // there.
        row->SetShown(i < shown);
        if (i >= shown) continue;
        if (Image* icon = row->iconImage.Get())
            icon->sprite = i < building->statIcons.size() ? building->statIcons[i] : std::string();
        SetText(row->labelText, GameUtils::Localize(building->statLabels[i]));
        // LevelValues may return fewer entries than there are labels; the rest show 0.
        row->SetValue(i < values.size() ? values[i] : 0);
    }
    Refresh();
    builtListener_ = building->onBuilt.AddListener(this, [this] { Refresh(); });
    upgradedListener_ = building->onUpgraded.AddListener(this, [this] { Refresh(); });
    if (auto* powered = dynamic_cast<PoweredBuilding*>(building))
        poweredListener_ =
            powered->poweredChanged.AddListener(this, [this](bool on) { OnPowerChanged(on); });
}

void BuildingWindow::Refresh() {
    Building* building = current.Get();
    if (!building) return;
    const bool built = building->Built();
    SetText(levelText,
            built ? GameUtils::Localize("BASE_LVL") + " " + std::to_string(building->Level() + 1)
                  : std::string());
    const std::vector<int> values = building->LevelValues();
    // Bounded by both lengths, since a building may return more values than the window has rows.
    for (std::size_t i = 0; i < values.size() && i < rows.size(); ++i)
        if (LevelValueRow* row = rows[i].Get()) row->SetValue(values[i]);
    if (const auto* powered = dynamic_cast<const PoweredBuilding*>(building)) {
        // At most one of the two switches is visible, the one that changes the present state; an
        // unbuilt building shows neither.
        Show(powerOnButton, built && !powered->Powered());
        Show(powerOffButton, built && powered->Powered());
    } else {
        Show(powerOnButton, false);
        Show(powerOffButton, false);
    }
    // Remains visible at the last level too, where Building::CanUpgrade refuses the press. Only
    // the price gives way to the maximum mark.
    Show(upgradeButton, built);
    Show(buyButton, !built);
    if (built) {
        Show(upgradePriceGroup, !building->IsMaxLevel());
        Show(maxLevelMark, building->IsMaxLevel());
        // UpgradePrice at the last level would return that level's own entry, which buys nothing,
        // so no price is written then.
        if (!building->IsMaxLevel())
            SetText(upgradePriceText, std::to_string(building->UpgradePrice()) + "$");
    } else {
        Show(upgradePriceGroup, false);
        Show(maxLevelMark, false);
        SetText(buildPriceText, std::to_string(building->BuildPrice()) + "$");
    }
}

// Goes by the value the event carries and touches only the two switches; the remaining contents
// are left to Refresh.
void BuildingWindow::OnPowerChanged(bool isConnect) {
    const Building* building = current.Get();
    const bool built = building && building->Built();
    Show(powerOnButton, built && !isConnect);
    Show(powerOffButton, built && isConnect);
}

GW_REGISTER_COMPONENT(BuildingWindow);

}  // namespace gw
