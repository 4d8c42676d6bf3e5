/*
 * Drives the evacuation sorting screen from its opening to the return of control to the player.
 * SetShown(true) sizes both trucks from the healthy residents counted by EvacuationLineUp, and
 * ShowSurvivor puts one person with a document on view. A truck button then leads through
 * OpenConfirm to ConfirmLoad, which fills a seat and hands the person to the line-up. `survivor`
 * and `chosenBlue` carry the choice between those calls, so OpenConfirm has to come before
 * ConfirmLoad. Finish closes the sorting and the screen.
 */
#include "game/inspection/EvacuationScreen.h"

#include <algorithm>

#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/inspection/EvacuationLineUp.h"
#include "game/inspection/SurvivorDocumentView.h"
#include "game/player/CameraRig.h"
#include "game/player/PlayerController.h"
#include "game/survivors/Survivor.h"
#include "game/ui/HintPanel.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

const Color kEmptySeat(0.5f, 0.5f, 0.5f, 1.f);
const Color kTakenSeat(1.f, 1.f, 1.f, 1.f);
/// The upgrades page, opened for the first time when day 5's sorting is done.
constexpr int kUpgradesTab = 3;

void PlayClick() {
    if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
}

void SetText(const Ref<Text>& ref, const std::string& value) {
    if (Text* t = ref.Get()) t->text = value;
}

std::string Orange(const std::string& name) {
    return "<color=orange>" + name + "</color>";
}

/// A side view of a canvas-covered truck in white, tinted by the image colour.
std::shared_ptr<Texture2D> TruckPicture() {
    constexpr int w = 160, h = 80;
    auto tex = Texture2D::Create(w, h);
    const Color body(1, 1, 1, 1), dark(0.25f, 0.25f, 0.25f, 1), glass(0.75f, 0.85f, 0.9f, 1);
    // The upper bounds are exclusive: the load bed from 4 to 112 paints columns 4 to 111, which
    // leaves a two-pixel gap before the cab at 114. There is no clipping, so keep coordinates
    // inside 160 by 80.
    auto fill = [&](int x0, int y0, int x1, int y1, const Color& c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) tex->SetPixel(x, y, c);
    };
    // Later shapes paint over earlier ones, so the order matters: the window must follow the cab,
    // and the chassis covers the lowest two rows of both bodies.
    fill(4, 18, 112, 70, body);     // the covered load bed
    fill(114, 18, 152, 52, body);   // the cab
    fill(124, 36, 146, 50, glass);  // its window
    fill(4, 16, 154, 20, dark);     // the chassis
    // Paints a disc of radius 12 (144 is 12 squared) centred at y 15. The wheel at 30 covers
    // columns 18 to 42 and rows 3 to 27, within the box the loops scan.
    auto wheel = [&](int cx) {
        for (int y = 2; y < 28; ++y)
            for (int x = cx - 13; x < cx + 13; ++x)
                if ((x - cx) * (x - cx) + (y - 15) * (y - 15) <= 144) tex->SetPixel(x, y, dark);
    };
    wheel(30);
    wheel(88);
    wheel(134);
    return tex;
}

}  // namespace

// The seat and loaded counts and `chosenBlue` are not visited: SetShown(true) and OpenConfirm set
// them at run time.
void EvacuationScreen::Visit(FieldVisitor& v) {
    GW_FIELD(v, survivor);
    GW_FIELD(v, panel);
    GW_FIELD(v, headerNameText);
    GW_FIELD(v, positionText);
    GW_FIELD(v, nextButton);
    GW_FIELD(v, previousButton);
    VisitDocumentFields(v);
    GW_FIELD(v, blueButton);
    GW_FIELD(v, redButton);
    GW_FIELD(v, blueSeatIcons);
    GW_FIELD(v, redSeatIcons);
    GW_FIELD(v, confirmPanel);
    GW_FIELD(v, truckNameText);
    GW_FIELD(v, truckImage);
    GW_FIELD(v, blueTruckSprite);
    GW_FIELD(v, redTruckSprite);
    GW_FIELD(v, ruleText);
    GW_FIELD(v, questionText);
    GW_FIELD(v, choiceText);
    GW_FIELD(v, confirmButton);
    GW_FIELD(v, cancelButton);
    GW_FIELD(v, finishButton);
}

void EvacuationScreen::Start() {
    // The subtitles step aside while a choice of truck waits for its confirmation.
    if (HintPanel* hints = HintPanel::Existing())
        if (CanvasGroup* group = confirmPanel.Get()) hints->HoldBackWhileShown(group->gameObject());
}

void EvacuationScreen::Awake() {
    // Wires one button and puts the click sound before its action. A button not set in the scene
    // is skipped, so the others still work.
    auto connect = [this](const Ref<Button>& ref, auto action) {
        if (Button* b = ref.Get())
            b->onClick.AddListener(this, [action] {
                PlayClick();
                action();
            });
    };
    connect(nextButton, [] {
        if (EvacuationLineUp* line = EvacuationLineUp::Existing()) line->NextEvacuee();
    });
    connect(previousButton, [] {
        if (EvacuationLineUp* line = EvacuationLineUp::Existing()) line->PreviousEvacuee();
    });
    // The handlers that act on the screen hold a handle and test it at the click, so a click after
    // the screen is gone does nothing.
    Ref<EvacuationScreen> self(this);
    connect(blueButton, [self] {
        if (EvacuationScreen* s = self.Get()) s->OpenConfirm(true);
    });
    connect(redButton, [self] {
        if (EvacuationScreen* s = self.Get()) s->OpenConfirm(false);
    });
    connect(confirmButton, [self] {
        if (EvacuationScreen* s = self.Get()) s->ConfirmLoad();
    });
    connect(cancelButton, [self] {
        if (EvacuationScreen* s = self.Get()) s->CancelConfirm();
    });
    connect(finishButton, [self] {
        if (EvacuationScreen* s = self.Get()) s->Finish();
    });
    SpriteLibrary& sprites = SpriteLibrary::Get();
    // A picture already registered under the name is kept. Both trucks get the same white drawing;
    // the tint set in OpenConfirm tells them apart.
    for (const std::string* name : {&blueTruckSprite, &redTruckSprite})
        if (!name->empty() && !sprites.Contains(*name)) sprites.Register(*name, TruckPicture());
    if (CanvasGroup* group = confirmPanel.Get()) group->SetShown(false);
    if (CanvasGroup* group = panel.Get()) group->SetShown(false);
}

bool EvacuationScreen::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

bool EvacuationScreen::IsConfirmOpen() const {
    const CanvasGroup* group = confirmPanel.Get();
    return group && group->IsShown();
}

void EvacuationScreen::SetShown(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    // Hiding also closes an open confirmation and returns before the counters, so the last
    // sorting's numbers stay readable until the next opening resets them.
    if (!isActive) {
        if (CanvasGroup* group = confirmPanel.Get()) group->SetShown(false);
        return;
    }
    blueLoaded = 0;
    redLoaded = 0;
    const EvacuationLineUp* line = EvacuationLineUp::Existing();
    // Healthy women get the red seats and the other healthy residents the blue ones: 10 healthy
    // with 4 women gives 6 blue and 4 red. Without a line-up both are 0, which leaves both truck
    // buttons off.
    const auto [healthy, healthyFemale] = line ? line->CountHealthy() : std::pair<int, int>{0, 0};
    blueSeats = healthy - healthyFemale;
    redSeats = healthyFemale;
    ShowSeats(blueSeatIcons, blueSeats);
    ShowSeats(redSeatIcons, redSeats);
    UpdateTruckButtons();
}

// Shows the first `seats` icons and hides the rest. The colour is reset on hidden icons too, so no
// taken seat carries over from an earlier sorting. With more seats than icons, all icons show and
// the surplus has no picture.
void EvacuationScreen::ShowSeats(const std::vector<Ref<Image>>& icons, int seats) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        Image* icon = icons[i].Get();
        if (!icon) continue;
        const bool shown = static_cast<int>(i) < seats;
        icon->gameObject()->SetActive(shown);
        icon->color = kEmptySeat;
    }
}

// A truck without seats is off from the start, since 0 < 0 is false. Call this after any change to
// the seat or loaded counts.
void EvacuationScreen::UpdateTruckButtons() {
    if (Button* b = blueButton.Get()) b->interactable = blueLoaded < blueSeats;
    if (Button* b = redButton.Get()) b->interactable = redLoaded < redSeats;
}

void EvacuationScreen::ShowSurvivor(Survivor* value, int index, int total) {
    // Kept as a handle, so OpenConfirm and ConfirmLoad find null and stop if this person no longer
    // exists.
    survivor = Ref<Survivor>(value);
    SetText(positionText, std::to_string(index + 1) + "/" + std::to_string(total));
    ShowDocumentOf(value, kPhotoSprite);
    SetText(headerNameText, value ? value->FullName() : std::string());
    SetText(choiceText, value ? FormatText(GameUtils::Localize("BASE_EVACUATION_CHOISE"),
                                           Orange(value->FullName()))
                              : std::string());
    DrawSummariesOf(value);
    // Nobody to put on a truck: a confirmation left open would load nobody.
    if (!value) CancelConfirm();
}

void EvacuationScreen::OpenConfirm(bool isBlue) {
    Survivor* shown = survivor.Get();
    if (!shown) return;
    // The confirm button does not say which truck was meant, so the choice is stored here for
    // ConfirmLoad. Choosing the other truck while the panel is open simply replaces it.
    chosenBlue = isBlue;
    if (CanvasGroup* group = confirmPanel.Get()) group->SetShown(true);
    SetText(truckNameText, GameUtils::Localize(isBlue ? "BLUE_TRUCK" : "RED_TRUCK"));
    if (Image* image = truckImage.Get()) {
        image->sprite = isBlue ? blueTruckSprite : redTruckSprite;
        image->color = isBlue ? Color(0.30f, 0.50f, 0.85f, 1.f) : Color(0.80f, 0.25f, 0.22f, 1.f);
    }
    SetText(ruleText,
            GameUtils::Localize(isBlue ? "BASE_EVACUATION_SORT_ANY" : "RULES_FEMALE_NAME"));
    SetText(questionText, FormatText(GameUtils::Localize("BASE_EVACUATION_NPC_DISTRIBUTE"),
                                     Orange(shown->FullName())));
}

void EvacuationScreen::CancelConfirm() {
    if (CanvasGroup* group = confirmPanel.Get()) group->SetShown(false);
}

void EvacuationScreen::ConfirmLoad() {
    Survivor* shown = survivor.Get();
    // A reference, so the increment below changes the chosen truck's member and not a copy.
    int& loaded = chosenBlue ? blueLoaded : redLoaded;
    const int seats = chosenBlue ? blueSeats : redSeats;
    // A full truck takes nobody more (its button is off; this keeps a stale panel honest).
    if (!shown || loaded >= seats) {
        CancelConfirm();
        return;
    }
    const std::vector<Ref<Image>>& icons = chosenBlue ? blueSeatIcons : redSeatIcons;
    // The count before the increment is the index of the next free seat: with 2 loaded, the third
    // person colours icons[2]. A seat without an icon is still counted.
    if (loaded < static_cast<int>(icons.size()))
        if (Image* icon = icons[static_cast<std::size_t>(loaded)].Get()) icon->color = kTakenSeat;
    ++loaded;
    CancelConfirm();
    // Passes the pointer read at the top, so the person confirmed is the one sent even if
    // `survivor` changes during the call. The count is already raised and the panel closed by
    // then.
    if (EvacuationLineUp* line = EvacuationLineUp::Existing()) line->SendToTruck(shown, chosenBlue);
    UpdateTruckButtons();
}

void EvacuationScreen::Finish() {
    DayManager* days = DayManager::Existing();
    // Only day 5 unlocks the upgrades tab and brings up the tablet; the bed is marked on any day.
    if (days && days->Day() == 5)
        if (UIManager* ui = UIManager::Existing()) {
            ui->SetTabInteractable(kUpgradesTab, true);
            ui->SetVisible(true);
        }
    if (days) days->MarkBed();
    if (EvacuationLineUp* line = EvacuationLineUp::Existing()) line->EndSorting();
    if (PlayerController* player = PlayerController::Existing()) player->SetControlEnabled(true);
    if (CameraRig* rig = CameraRig::Current()) rig->ReleaseFocus();
    // Closes a confirmation still open along with the screen.
    SetShown(false);
}

GW_REGISTER_COMPONENT(EvacuationScreen);

}  // namespace gw
