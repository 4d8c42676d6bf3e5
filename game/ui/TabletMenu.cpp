/*
 * Connects the menu's four buttons to their actions in Awake and shows or hides the menu or single
 * buttons. Settings and the tablet open directly through their singletons, while offers and test
 * kits go out as events that a listener must answer. The whole menu is hidden by its canvas group
 * and single buttons by their active flag, so neither changes the other.
 */
#include "game/ui/TabletMenu.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/core/LedgerCategory.h"
#include "game/core/SettingsMenu.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

void Play(const char* id) {
    if (auto* audio = AudioManager::Instance()) audio->Play(id);
}

// The side asked of PointAt, which caps it at kTouchSide when there is a target: min(100, 90)
// makes the hole at least 90 units wide and high.
constexpr float kPointerSize = 100.f;

// The offer window answers both requests; a scene without one says so.
void Request(ui::Event<>& request) {
    if (request.listenerCount() == 0) LogError("no test-kit offer window answers the tablet menu");
    request.Invoke();
}

}  // namespace

void TabletMenu::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, settingsButton);
    GW_FIELD(v, tabletButton);
    GW_FIELD(v, offerButton);
    GW_FIELD(v, testKitButton);
}

void TabletMenu::Awake() {
    if (Button* b = settingsButton.Get()) b->onClick.AddListener(this, [this] { OpenSettings(); });
    if (Button* b = tabletButton.Get()) b->onClick.AddListener(this, [this] { OpenTablet(); });
    if (Button* b = offerButton.Get()) b->onClick.AddListener(this, [this] { OpenOffers(); });
    if (Button* b = testKitButton.Get()) b->onClick.AddListener(this, [this] { BuyTestKits(); });
}

void TabletMenu::SetVisible(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
}

bool TabletMenu::IsVisible() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void TabletMenu::HideTabletButton() {
    if (Button* b = tabletButton.Get()) b->gameObject()->SetActive(false);
}

void TabletMenu::RevealTabletButton() {
    Button* b = tabletButton.Get();
    if (!b) return;
    if (auto* pointer = TutorialPointer::Instance()) {
        // The action waits in the pointer until the click, so the menu is looked up and tested for
        // null then instead of being held by a raw pointer.
        Ref<TabletMenu> self(this);
        // The pointer's own button takes the click in place of the tablet button, so the action
        // has to open the tablet itself.
        pointer->PointAt(
            [self] {
                if (TabletMenu* menu = self.Get()) menu->OpenTablet();
            },
            b->GetComponent<RectTransform>(), kPointerSize);
    }
    // Outside the pointer check, so the button appears even in a scene without a tutorial pointer.
    b->gameObject()->SetActive(true);
}

void TabletMenu::ShowTestKitButton() {
    if (Button* b = testKitButton.Get()) b->gameObject()->SetActive(true);
}

void TabletMenu::HideTestKitButton() {
    if (Button* b = testKitButton.Get()) b->gameObject()->SetActive(false);
}

void TabletMenu::OpenSettings() {
    Play("ButtonClick");
    if (auto* settings = SettingsMenu::Instance()) settings->Show(true);
}

void TabletMenu::OpenTablet() {
    Play("TabletSelect");
    if (auto* ui = UIManager::Instance()) ui->SetVisible(true);
}

void TabletMenu::OpenOffers() {
    Play("ButtonClick");
    Request(OffersRequested);
}

void TabletMenu::BuyTestKits() {
    Play("ButtonClick");
    Request(TestKitsRequested);
}

GW_REGISTER_COMPONENT(TabletMenu);

}  // namespace gw
