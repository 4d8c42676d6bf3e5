#pragma once
// The evacuation line-up of an evacuation day: the block's residents walk into a line in front
// of the sorting camera, the sorting screen pages through them and sends each to the blue or
// the red truck, and the sorting's end sends the rest back to their resting places. The
// residents and the trucks' lists are the base's; the trucks leave at the day end.
#include <utility>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class BaseResidents;
class Camera;
class Survivor;
struct QueuePosition;

class EvacuationLineUp final : public Component, public SceneSingleton<EvacuationLineUp> {
    GW_COMPONENT(EvacuationLineUp)
public:
    // Scene settings: the line's head (position, facing and rotation), where sent survivors
    // walk before they leave, and the camera that looks at the resident shown on the screen.
    Ref<Transform> evacuationQueueAnchor;
    Ref<Transform> evacuationDropPoint;
    Ref<Camera> sortingCamera;
    /// Places in one row of the line; the next row runs back beside it (the line folds so a
    /// full block fits in the yard). 0: one straight row.
    int evacuationRowLength = 0;
    /// Sideways distance between two rows of the folded line.
    float evacuationRowSpacing = 1.5f;

    void Visit(FieldVisitor& v) override;
    void OnDestroy() override;

    /// Place `index` of the evacuation line, 1.5 m behind the one before.
    QueuePosition QueuePositionAt(int index) const;
    /// Every resident walks into the evacuation line; with nobody, the sorting screen opens
    /// on nobody.
    void BeginEvacuationLineUp();
    /// A survivor reached its evacuation line place: with the whole block in line the
    /// computer turns ready and the sorting screen opens a second later.
    void OnEvacueeArrived();
    /// A survivor of the line reached its place (the base tells it): OnEvacueeArrived,
    /// unless the computer is already ready.
    void EvacueeReachedPlace();
    /// The resident shown on the sorting screen (index into the base's residents); -1 for
    /// none.
    int SortingIndex() const { return sortingIndex_; }
    /// Shows resident `value` on the sorting screen and moves the camera to face it; a
    /// negative value shows nobody.
    void SetSortingIndex(int value);
    /// The next or the previous resident, wrapping round; nothing with nobody in the block.
    void NextEvacuee();
    void PreviousEvacuee();
    /// The resident leaves the block for a truck: it walks to the drop point and goes, the
    /// line moves up.
    void SendToTruck(Survivor* survivor, bool isBlue);
    /// Sorting is over: computer and camera off, the residents back to their places.
    void EndSorting();
    /// (healthy residents, healthy female residents).
    std::pair<int, int> CountHealthy() const;
    /// Whether the line-up is waiting for residents to reach their places.
    bool LiningUp() const { return liningUp_; }

private:
    /// Listens to the base's news of residents reaching their places (once per base).
    void WatchBase(BaseResidents& base);
    Routine LineUpWatch();
    void CancelSortingTimers();
    void OpenSorting(int index);
    void MoveSortingCamera(int index);
    bool EveryResidentInLine() const;

    Ref<BaseResidents> watchedBase_;
    int sortingIndex_ = -1;
    TimerHandle readyTimer_ = 0;
    TimerHandle openTimer_ = 0;
    bool liningUp_ = false;
};

}  // namespace gw
