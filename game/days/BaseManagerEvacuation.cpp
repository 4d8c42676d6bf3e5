// The evacuation line-up of the base: residents walk into a line in front of the sorting
// camera, the sorting screen pages through them and sends each to the blue or the red truck,
// and the sorting's end sends the rest back to their resting places.
#include <algorithm>

#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "game/days/BaseManager.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/inspection/EvacuationScreen.h"
#include "game/survivors/Survivor.h"

namespace gw {

namespace {

/// Distance between two places of the line.
constexpr float kPlaceSpacing = 1.5f;
/// With nobody to line up, the computer turns ready after this and the screen opens after
/// kEmptyOpenDelay.
constexpr float kEmptyReadyDelay = 0.5f;
constexpr float kEmptyOpenDelay = 1.5f;
/// The screen opens this long after the last resident stands in line.
constexpr float kOpenDelay = 1.f;
constexpr float kCameraMoveTime = 0.3f;
/// The sorting camera stands this far in front of the resident it shows, at eye height,
/// looking back at its face and slightly down.
constexpr float kCameraDistance = 1.35f;
constexpr float kCameraHeight = 1.6f;
constexpr float kCameraPitch = 6.f;

std::vector<Survivor*> LiveOf(const std::vector<Ref<Survivor>>& list) {
    std::vector<Survivor*> out;
    for (const Ref<Survivor>& r : list)
        if (Survivor* s = r.Get()) out.push_back(s);
    return out;
}

}  // namespace

void BaseManager::VisitEvacuation(FieldVisitor& v) {
    GW_FIELD(v, evacuationQueueAnchor);
    GW_FIELD(v, evacuationDropPoint);
    GW_FIELD(v, sortingCamera);
    GW_FIELD(v, evacuationRowLength);
    GW_FIELD(v, evacuationRowSpacing);
}

QueuePosition BaseManager::QueuePositionAt(int index) const {
    const Transform* anchor = evacuationQueueAnchor.Get();
    QueuePosition place;
    if (!anchor) return place;
    const Vector3 forward = anchor->forward();
    const Vector3 left = -anchor->right();
    place.rotation = anchor->rotation();
    if (evacuationRowLength <= 0 || index < 0) {
        place.position = anchor->position() - forward * (static_cast<float>(index) * kPlaceSpacing);
        return place;
    }
    // The line folds: even rows run back from the anchor, odd rows return beside them, so
    // the place behind the last of a row is the first of the next, one row to the left.
    const int row = index / evacuationRowLength;
    int along = index % evacuationRowLength;
    if (row % 2 == 1) {
        along = evacuationRowLength - 1 - along;
        place.rotation = place.rotation * math::Euler(0.f, 180.f, 0.f);
    }
    place.position = anchor->position() - forward * (static_cast<float>(along) * kPlaceSpacing) +
                     left * (static_cast<float>(row) * evacuationRowSpacing);
    return place;
}

void BaseManager::CancelSortingTimers() {
    DelayTimer::Cancel(readyTimer_);
    DelayTimer::Cancel(openTimer_);
    readyTimer_ = 0;
    openTimer_ = 0;
}

void BaseManager::BeginEvacuationLineUp() {
    CancelSortingTimers();
    sortingIndex = -1;
    const std::vector<Survivor*> lined = LiveOf(residents);
    if (lined.empty()) {
        liningUp_ = false;
        readyTimer_ = DelayTimer::Register(
            kEmptyReadyDelay,
            [this] {
                readyTimer_ = 0;
                if (EvacuationComputer* pc = evacuationComputer.Get()) pc->SetReady();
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
    liningUp_ = true;
    for (std::size_t i = 0; i < lined.size(); ++i)
        lined[i]->JoinEvacuationLine(QueuePositionAt(static_cast<int>(i)), true);
    // A resident that dies or is removed on its way must not keep the line waiting.
    StartRoutine(LineUpWatch());
}

Routine BaseManager::LineUpWatch() {
    while (liningUp_) {
        co_await NextFrame();
        if (liningUp_ && EveryResidentInLine()) OnEvacueeArrived();
    }
}

bool BaseManager::EveryResidentInLine() const {
    const std::vector<Survivor*> lined = LiveOf(residents);
    return std::all_of(lined.begin(), lined.end(),
                       [](const Survivor* s) { return s->inEvacuationLine || s->isDead; });
}

void BaseManager::EvacueeReachedPlace() {
    const EvacuationComputer* computer = evacuationComputer.Get();
    if (!computer || !computer->ready) OnEvacueeArrived();
}

void BaseManager::SwitchOnEvacuationComputer() {
    if (EvacuationComputer* computer = evacuationComputer.Get()) computer->SetEnabled(true);
}

void BaseManager::OnEvacueeArrived() {
    if (!liningUp_ || !EveryResidentInLine()) return;
    liningUp_ = false;
    if (EvacuationComputer* pc = evacuationComputer.Get()) pc->SetReady();
    DelayTimer::Cancel(openTimer_);
    openTimer_ = DelayTimer::Register(
        kOpenDelay,
        [this] {
            openTimer_ = 0;
            // Residents who died while the screen was coming leave no gap at the front.
            OpenSorting(ResidentsCount() > 0 ? 0 : -1);
        },
        {}, false, false, this);
}

void BaseManager::OpenSorting(int index) {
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

void BaseManager::MoveSortingCamera(int index) {
    Camera* camera = sortingCamera.Get();
    if (!camera) return;
    // Nobody shown: the camera faces the empty place in front of the line.
    const QueuePosition place = QueuePositionAt(index < 0 ? -1 : index);
    const Vector3 forward = place.rotation * math::Forward();
    Transform* t = camera->transform();
    tween::KillAll(t);
    tween::Move(t, place.position + forward * kCameraDistance + math::Up() * kCameraHeight,
                kCameraMoveTime);
    tween::Rotate(t, math::LookRotation(-forward) * math::Euler(kCameraPitch, 0.f, 0.f),
                  kCameraMoveTime);
}

void BaseManager::SetSortingIndex(int value) {
    PruneLists();
    const std::vector<Survivor*> lined = LiveOf(residents);
    const int count = static_cast<int>(lined.size());
    if (value >= count) value = count - 1;
    sortingIndex = value;
    MoveSortingCamera(value);
    EvacuationScreen* screen = EvacuationScreen::Existing();
    if (!screen) return;
    if (value < 0)
        screen->ShowSurvivor(nullptr, value, 0);
    else
        screen->ShowSurvivor(lined[static_cast<std::size_t>(value)], value, count);
}

void BaseManager::NextEvacuee() {
    const int count = ResidentsCount();
    if (count == 0) return;
    SetSortingIndex(sortingIndex + 1 >= count ? 0 : sortingIndex + 1);
}

void BaseManager::PreviousEvacuee() {
    const int count = ResidentsCount();
    if (count == 0) return;
    SetSortingIndex(sortingIndex - 1 < 0 ? count - 1 : sortingIndex - 1);
}

void BaseManager::SendToTruck(Survivor* survivor, bool isBlue) {
    if (!survivor) return;
    RemoveResident(survivor);
    (isBlue ? blueTruckList : redTruckList).push_back(Ref<Survivor>(survivor));
    const Transform* drop = evacuationDropPoint.Get();
    survivor->LeaveForTruck(drop ? drop->position() : survivor->transform()->position());
    const std::vector<Survivor*> lined = LiveOf(residents);
    for (std::size_t i = 0; i < lined.size(); ++i)
        lined[i]->JoinEvacuationLine(QueuePositionAt(static_cast<int>(i)), false);
    if (lined.empty()) {
        sortingIndex = -1;
        MoveSortingCamera(-1);
        if (EvacuationScreen* screen = EvacuationScreen::Existing())
            screen->ShowSurvivor(nullptr, -1, 0);
        return;
    }
    SetSortingIndex(std::min(sortingIndex, static_cast<int>(lined.size()) - 1));
}

void BaseManager::EndSorting() {
    CancelSortingTimers();
    liningUp_ = false;
    sortingIndex = -1;
    if (EvacuationComputer* pc = evacuationComputer.Get()) pc->SetEnabled(false);
    if (Camera* camera = sortingCamera.Get()) {
        tween::KillAll(camera->transform());
        camera->gameObject()->SetActive(false);
    }
    for (Survivor* s : LiveOf(residents)) {
        const int place = s->bedIndex;
        const Transform* rest = place >= 0 && place < static_cast<int>(restingPlaces.size())
                                    ? restingPlaces[static_cast<std::size_t>(place)].Get()
                                    : nullptr;
        s->ReturnFromLine(rest ? rest->position() : s->transform()->position());
    }
}

std::pair<int, int> BaseManager::CountHealthy() const {
    int healthy = 0;
    int healthyFemale = 0;
    for (const Survivor* s : LiveOf(residents)) {
        if (s->Profile().isInfected) continue;
        ++healthy;
        if (s->GetSex() == Sex::Female) ++healthyFemale;
    }
    return {healthy, healthyFemale};
}

}  // namespace gw
