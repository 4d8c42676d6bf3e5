/*
 * Runs the sorting from the walk into line to the return to the resting places.
 * BeginEvacuationLineUp sends the residents off; arrivals reported by the base and a per-frame
 * watch both lead to OnEvacueeArrived, which turns the computer ready and starts the timer that
 * opens the screen. From then on paging and sending go through SetSortingIndex, which keeps index,
 * camera and screen together. An index of -1 stands for nobody throughout, and EndSorting undoes
 * the whole state at whatever stage it is called.
 */
#include "game/inspection/EvacuationLineUp.h"

#include <algorithm>

#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/inspection/EvacuationScreen.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"

namespace gw {

namespace {

/// Distance between two places of the line.
constexpr float kPlaceSpacing = 1.5f;
/// With nobody to line up, the computer turns ready after this and the screen opens after
/// kEmptyOpenDelay.
constexpr float kEmptyReadyDelay = 0.5f;
// Counted from the same start as kEmptyReadyDelay, so "ready" shows for 1 second before the screen
// opens, as it does after a real line-up.
constexpr float kEmptyOpenDelay = 1.5f;
/// The screen opens this long after the last resident stands in line.
constexpr float kOpenDelay = 1.f;
constexpr float kCameraMoveTime = 0.3f;
/// The sorting camera stands this far in front of the resident it shows, at eye height,
/// looking back at its face and slightly down.
constexpr float kCameraDistance = 1.35f;
constexpr float kCameraHeight = 1.6f;
constexpr float kCameraPitch = 6.f;

/// The block's residents in admission order (none without a base).
std::vector<Survivor*> Residents() {
    // Built afresh on each call, so an index into the result holds only until the block changes;
    // callers therefore recount instead of keeping the list.
    const BaseResidents* base = BaseResidents::Existing();
    return base ? BaseResidents::Live(base->residents) : std::vector<Survivor*>{};
}

EvacuationComputer* Computer() {
    return EvacuationComputer::Existing();
}

}  // namespace

void EvacuationLineUp::Visit(FieldVisitor& v) {
    GW_FIELD(v, evacuationQueueAnchor);
    GW_FIELD(v, evacuationDropPoint);
    GW_FIELD(v, sortingCamera);
    GW_FIELD(v, evacuationRowLength);
    GW_FIELD(v, evacuationRowSpacing);
}

void EvacuationLineUp::OnDestroy() {
    CancelSortingTimers();
}

void EvacuationLineUp::WatchBase(BaseResidents& base) {
    // Each line-up calls this, and without the check a second one on the same base would add the
    // listener again and report each arrival twice.
    if (watchedBase_.Get() == &base) return;
    watchedBase_ = Ref<BaseResidents>(&base);
    base.EvacueeInPlace.AddListener(this, [this] { EvacueeReachedPlace(); });
}

QueuePosition EvacuationLineUp::QueuePositionAt(int index) const {
    const Transform* anchor = evacuationQueueAnchor.Get();
    QueuePosition place;
    if (!anchor) return place;
    const Vector3 forward = anchor->forward();
    const Vector3 left = -anchor->right();
    place.rotation = anchor->rotation();
    // This branch also keeps a row length of 0 out of the division below. Index -1 gives a place
    // 1.5 m in front of the anchor, which the camera uses when nobody is shown.
    if (evacuationRowLength <= 0 || index < 0) {
        place.position = anchor->position() - forward * (static_cast<float>(index) * kPlaceSpacing);
        return place;
    }
    // The line folds: even rows run back from the anchor, odd rows return beside them, so
    // the place behind the last of a row is the first of the next, one row to the left.
    const int row = index / evacuationRowLength;
    int along = index % evacuationRowLength;
    // With rows of 4, index 3 stands 4.5 m behind the anchor; index 4 has along 0 turned into 3,
    // so it stands beside index 3, one row over and facing the other way. Index 7 ends up level
    // with the anchor.
    if (row % 2 == 1) {
        along = evacuationRowLength - 1 - along;
        place.rotation = place.rotation * math::Euler(0.f, 180.f, 0.f);
    }
    place.position = anchor->position() - forward * (static_cast<float>(along) * kPlaceSpacing) +
                     left * (static_cast<float>(row) * evacuationRowSpacing);
    return place;
}

void EvacuationLineUp::CancelSortingTimers() {
    DelayTimer::Cancel(readyTimer_);
    DelayTimer::Cancel(openTimer_);
    readyTimer_ = 0;
    openTimer_ = 0;
}

void EvacuationLineUp::BeginEvacuationLineUp() {
    if (BaseResidents* base = BaseResidents::Existing()) WatchBase(*base);
    CancelSortingTimers();
    sortingIndex_ = -1;
    const std::vector<Survivor*> lined = Residents();
    if (lined.empty()) {
        liningUp_ = false;
        readyTimer_ = DelayTimer::Register(
            kEmptyReadyDelay,
            [this] {
                readyTimer_ = 0;
                if (EvacuationComputer* pc = Computer()) pc->SetReady();
            },
            {}, false, false, this);
        openTimer_ = DelayTimer::Register(
            kEmptyOpenDelay,
            [this] {
                openTimer_ = 0;
                OpenSorting(-1);
            },
            {}, false, false, this);
        return;
    }
    // Raised before anyone is sent, because OnEvacueeArrived ignores arrivals while it is down.
    liningUp_ = true;
    for (std::size_t i = 0; i < lined.size(); ++i)
        lined[i]->JoinEvacuationLine(QueuePositionAt(static_cast<int>(i)), true);
    // A resident that dies or is removed on its way must not keep the line waiting.
    StartRoutine(LineUpWatch());
}

Routine EvacuationLineUp::LineUpWatch() {
    while (liningUp_) {
        co_await NextFrame();
        // The flag is tested again after the wait, since an arrival or EndSorting may have cleared
        // it in the meantime.
        if (liningUp_ && EveryResidentInLine()) OnEvacueeArrived();
    }
}

bool EvacuationLineUp::EveryResidentInLine() const {
    const std::vector<Survivor*> lined = Residents();
    // The dead count as being in place. An empty block also passes, so a line whose last resident
    // is removed still completes and opens on nobody.
    return std::all_of(lined.begin(), lined.end(),
                       [](const Survivor* s) { return s->inEvacuationLine || s->isDead; });
}

void EvacuationLineUp::EvacueeReachedPlace() {
    const EvacuationComputer* computer = Computer();
    // Residents also walk when the line moves up after a send; with the computer ready, those
    // arrivals are dropped here.
    if (!computer || !computer->ready) OnEvacueeArrived();
}

void EvacuationLineUp::OnEvacueeArrived() {
    if (!liningUp_ || !EveryResidentInLine()) return;
    // Cleared at once so that the listener and the watch, which can both find the line complete,
    // finish it just once.
    liningUp_ = false;
    if (EvacuationComputer* pc = Computer()) pc->SetReady();
    DelayTimer::Cancel(openTimer_);
    openTimer_ = DelayTimer::Register(
        kOpenDelay,
        [this] {
            openTimer_ = 0;
            // Residents who died while the screen was coming leave no gap at the front.
            OpenSorting(Residents().empty() ? -1 : 0);
        },
        {}, false, false, this);
}

void EvacuationLineUp::OpenSorting(int index) {
    if (EvacuationScreen* screen = EvacuationScreen::Existing()) screen->SetShown(true);
    if (Camera* camera = sortingCamera.Get()) {
        camera->gameObject()->SetActive(true);
        // The camera comes on already facing the first place; later changes glide.
        const QueuePosition place = QueuePositionAt(index < 0 ? -1 : index);
        const Vector3 forward = place.rotation * math::Forward();
        camera->transform()->SetPositionAndRotation(
            place.position + forward * kCameraDistance + math::Up() * kCameraHeight,
            math::LookRotation(-forward) * math::Euler(kCameraPitch, 0.f, 0.f));
    }
    SetSortingIndex(index);
}

void EvacuationLineUp::MoveSortingCamera(int index) {
    Camera* camera = sortingCamera.Get();
    if (!camera) return;
    // Nobody shown: the camera faces the empty place in front of the line.
    const QueuePosition place = QueuePositionAt(index < 0 ? -1 : index);
    // Taken from the place and not from the anchor, so in a turned row the camera still stands
    // before the resident's face.
    const Vector3 forward = place.rotation * math::Forward();
    Transform* t = camera->transform();
    // Fast paging can start a glide before the last one ends; the old one is stopped so that two
    // do not pull the camera at once.
    tween::KillAll(t);
    tween::Move(t, place.position + forward * kCameraDistance + math::Up() * kCameraHeight,
                kCameraMoveTime);
    tween::Rotate(t, math::LookRotation(-forward) * math::Euler(kCameraPitch, 0.f, 0.f),
                  kCameraMoveTime);
}

void EvacuationLineUp::SetSortingIndex(int value) {
    // Pruning comes before the count, so the index is checked against the list it will be used on.
    // With 3 residents a value of 5 becomes 2; with none, 0 becomes -1 and shows nobody.
    if (BaseResidents* base = BaseResidents::Existing()) base->PruneLists();
    const std::vector<Survivor*> lined = Residents();
    const int count = static_cast<int>(lined.size());
    if (value >= count) value = count - 1;
    sortingIndex_ = value;
    MoveSortingCamera(value);
    EvacuationScreen* screen = EvacuationScreen::Existing();
    if (!screen) return;
    if (value < 0)
        screen->ShowSurvivor(nullptr, value, 0);
    else
        screen->ShowSurvivor(lined[static_cast<std::size_t>(value)], value, count);
}

void EvacuationLineUp::NextEvacuee() {
    const int count = static_cast<int>(Residents().size());
    if (count == 0) return;
    // With 3 residents, 2 wraps to 0, and -1 (nobody shown) moves on to 0.
    SetSortingIndex(sortingIndex_ + 1 >= count ? 0 : sortingIndex_ + 1);
}

void EvacuationLineUp::PreviousEvacuee() {
    const int count = static_cast<int>(Residents().size());
    if (count == 0) return;
    SetSortingIndex(sortingIndex_ - 1 < 0 ? count - 1 : sortingIndex_ - 1);
}

void EvacuationLineUp::SendToTruck(Survivor* survivor, bool isBlue) {
    BaseResidents* base = BaseResidents::Existing();
    if (!survivor || !base) return;
    // Taken out before the line is read again below, so those behind are renumbered and each moves
    // up one place.
    base->RemoveResident(survivor);
    (isBlue ? base->blueTruckList : base->redTruckList).push_back(Ref<Survivor>(survivor));
    const Transform* drop = evacuationDropPoint.Get();
    survivor->LeaveForTruck(drop ? drop->position() : survivor->transform()->position());
    const std::vector<Survivor*> lined = Residents();
    for (std::size_t i = 0; i < lined.size(); ++i)
        lined[i]->JoinEvacuationLine(QueuePositionAt(static_cast<int>(i)), false);
    if (lined.empty()) {
        sortingIndex_ = -1;
        MoveSortingCamera(-1);
        if (EvacuationScreen* screen = EvacuationScreen::Existing())
            screen->ShowSurvivor(nullptr, -1, 0);
        return;
    }
    // The same index now shows the next resident: sending number 1 of 4 leaves 1 on the one who
    // stood behind. Sending the last, 3, falls back to 2.
    SetSortingIndex(std::min(sortingIndex_, static_cast<int>(lined.size()) - 1));
}

void EvacuationLineUp::EndSorting() {
    // An open timer still running would bring the screen and camera back after the end.
    CancelSortingTimers();
    liningUp_ = false;
    sortingIndex_ = -1;
    if (EvacuationComputer* pc = Computer()) pc->SetEnabled(false);
    if (Camera* camera = sortingCamera.Get()) {
        tween::KillAll(camera->transform());
        camera->gameObject()->SetActive(false);
    }
    const BaseResidents* base = BaseResidents::Existing();
    if (!base) return;
    for (Survivor* s : Residents()) {
        const int place = s->bedIndex;
        const auto& places = base->restingPlaces;
        // A resident whose bed index lies outside the list is given its own position as the
        // target.
        const Transform* rest = place >= 0 && place < static_cast<int>(places.size())
                                    ? places[static_cast<std::size_t>(place)].Get()
                                    : nullptr;
        s->ReturnFromLine(rest ? rest->position() : s->transform()->position());
    }
}

std::pair<int, int> EvacuationLineUp::CountHealthy() const {
    int healthy = 0;
    int healthyFemale = 0;
    for (const Survivor* s : Residents()) {
        // Infected residents are left out of both numbers, so the second is part of the first:
        // four residents with one infected and two healthy women give {3, 2}. Those already sent
        // to a truck are no longer in the list.
        if (s->Profile().isInfected) continue;
        ++healthy;
        if (s->GetSex() == Sex::Female) ++healthyFemale;
    }
    return {healthy, healthyFemale};
}

GW_REGISTER_COMPONENT(EvacuationLineUp);

}  // namespace gw
