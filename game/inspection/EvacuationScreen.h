#pragma once
// The evacuation sorting screen: the resident shown in front of the sorting camera with its
// document and the symptoms recorded at its inspection, its place in the line, paging, the
// blue truck (anyone) and the red truck (women) with one seat icon per seat, the truck
// confirmation and the finish button.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/inspection/SurvivorDocumentView.h"

namespace gw {

class Button;
class CanvasGroup;
class Image;
class Survivor;
class Text;

class EvacuationScreen final : public Component,
                               public SceneSingleton<EvacuationScreen>,
                               public SurvivorDocumentFields {
    GW_COMPONENT(EvacuationScreen)
public:
    static constexpr const char* kPhotoSprite = "EvacuationScreen/photo";
    static constexpr const char* kBlueTruckSprite = "EvacuationScreen/blueTruck";
    static constexpr const char* kRedTruckSprite = "EvacuationScreen/redTruck";

    // Scene settings (and run-time state), in order.
    Ref<Survivor> survivor;
    Ref<CanvasGroup> panel;
    Ref<Text> headerNameText;
    Ref<Text> positionText;
    Ref<Button> nextButton;
    Ref<Button> previousButton;
    Ref<Button> blueButton;
    Ref<Button> redButton;
    std::vector<Ref<Image>> blueSeatIcons;
    std::vector<Ref<Image>> redSeatIcons;
    Ref<CanvasGroup> confirmPanel;
    Ref<Text> truckNameText;
    Ref<Image> truckImage;
    std::string blueTruckSprite = kBlueTruckSprite;
    std::string redTruckSprite = kRedTruckSprite;
    Ref<Text> ruleText;
    Ref<Text> questionText;
    Ref<Text> choiceText;
    Ref<Button> confirmButton;
    Ref<Button> cancelButton;
    Ref<Button> finishButton;
    int blueSeats = 0;
    int redSeats = 0;
    int blueLoaded = 0;
    int redLoaded = 0;
    bool chosenBlue = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    /// Shows the screen with the seats counted afresh from the healthy residents (nothing
    /// loaded yet), or hides it.
    void SetShown(bool isActive);
    bool IsShown() const;
    /// The resident at `index` of `total` ("index+1/total"); null shows nobody.
    void ShowSurvivor(Survivor* value, int index, int total);
    /// Asks whether the shown resident boards the blue (true) or the red truck.
    void OpenConfirm(bool isBlue);
    bool IsConfirmOpen() const;
    /// The shown resident takes the next seat of the chosen truck and leaves the line.
    void ConfirmLoad();
    void CancelConfirm();
    /// Sorting is over: day 5 opens the upgrades page, the bed is marked, the residents go
    /// back and the player takes over again.
    void Finish();

private:
    void UpdateTruckButtons();
    void ShowSeats(const std::vector<Ref<Image>>& icons, int seats);
};

}  // namespace gw
