// A resident's ways out of the evacuation line: onto a truck, or back to its resting place
// when the sorting is over. Joining the line is MoveEvacuation with the other routes.
#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/survivors/Survivor.h"

namespace gw {

void Survivor::LeaveForTruck(const Vector3& dropPoint) {
    BeginVerdictRoute();
    inEvacuationLine = false;
    StartRoutine(WalkToTruck(dropPoint));
}

Routine Survivor::WalkToTruck(Vector3 dropPoint) {
    co_await Walk(dropPoint);
    // Aboard: out of sight until the day end settles the trucks. Hidden after this frame,
    // since hiding ends the routine that is running here.
    Ref<GameObject> self(gameObject());
    DelayTimer::Register(
        0.f,
        [self] {
            if (GameObject* go = self.Get()) go->SetActive(false);
        },
        {}, false, false, this);
}

void Survivor::ReturnFromLine(const Vector3& restingPlace) {
    BeginVerdictRoute();
    inEvacuationLine = false;
    WalkTo(restingPlace, {});
}

}  // namespace gw
