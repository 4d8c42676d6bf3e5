/*
 * Connects a menu entry to its building. Setup finds the building and its prerequisite and
 * subscribes to their events; from then on these events drive Refresh, which derives marks and
 * clickability anew from the current state. A click hands the building to the shared window, where
 * buying and upgrading happen.
 */
#include "game/base/BuildingButton.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Building.h"
#include "game/base/BuildingWindow.h"
#include "game/base/PoweredBuilding.h"
#include "game/base/ShopSound.h"

namespace gw {

namespace {

void Resolve(Ref<Building>& ref, const std::string& name) {
    // A reference set in the scene wins over the name; when no object of that name is found, the
    // reference stays empty.
    if (ref.Get() || name.empty()) return;
    if (GameObject* go = SceneManager::Find(name))
        ref = Ref<Building>(go->GetComponent<Building>());
}

}  // namespace

void BuildingButton::Visit(FieldVisitor& v) {
    GW_FIELD(v, prerequisite);
    GW_FIELD(v, building);
    GW_FIELD(v, prerequisiteName);
    GW_FIELD(v, buildingName);
    GW_FIELD(v, levelText);
    GW_FIELD(v, builtMark);
    GW_FIELD(v, availableMark);
    GW_FIELD(v, secondMark);
    GW_FIELD(v, button);
}

void BuildingButton::Start() {
    Setup();
}

void BuildingButton::Setup() {
    Resolve(building, buildingName);
    Resolve(prerequisite, prerequisiteName);
    Building* b = building.Get();
    // Returns without setting setUp_ while the building cannot be found, so a later call can try
    // again. Once set, it prevents double subscriptions.
    if (setUp_ || !b) return;
    setUp_ = true;
    if (Building* pre = prerequisite.Get()) pre->onBuilt.AddListener(this, [this] { Refresh(); });
    // Levels count from 0 but are shown from 1: level 0 reads "[LV.1]".
    b->onLevelChanged.AddListener(this, [this](int level) {
        if (Text* t = levelText.Get()) t->text = "[LV." + std::to_string(level + 1) + "]";
    });
    b->onBuilt.AddListener(this, [this] { Refresh(); });
    b->onUpgraded.AddListener(this, [this] { Refresh(); });
    b->onNotBuilt.AddListener(this, [this] { Refresh(); });
    if (auto* powered = dynamic_cast<PoweredBuilding*>(b))
        powered->poweredChanged.AddListener(this, [this](bool on) { PowerChanged(on); });
    if (Button* press = button.Get()) press->onClick.AddListener(this, [this] { OnClick(); });
    // A menu made after the base has loaded starts from what is there now.
    if (b->Built())
        if (Text* t = levelText.Get()) t->text = "[LV." + std::to_string(b->Level() + 1) + "]";
    Refresh();
}

void BuildingButton::OnClick() {
    PlayButtonClick();
    BuildingWindow* window = BuildingWindow::Existing();
    if (!window) return;
    window->SetVisible(true);
    window->ShowBuilding(building.Get());
}

void BuildingButton::Refresh() {
    const Building* b = building.Get();
    if (!b) return;
    const Building* pre = prerequisite.Get();
    const bool built = b->Built();
    // No prerequisite, or one already built, leaves an unbuilt building open for purchase. A built
    // prerequisite raises onBuilt, which brings this up to date.
    const bool available = !built && (!pre || pre->Built());
    const bool second = !built && (!pre || !pre->Built());
    SetShown(builtMark, built);
    SetShown(availableMark, available);
    SetShown(secondMark, second);
    // Stays clickable once built, since the window is also the way to upgrades.
    if (Button* press = button.Get()) press->interactable = built || available;
}

void BuildingButton::PowerChanged(bool) {}

void BuildingButton::SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

GW_REGISTER_COMPONENT(BuildingButton);

}  // namespace gw
