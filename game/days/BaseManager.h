#pragma once
// The walled base: its buildings in a fixed order, the residents and the quarantine, the
// day start and day end of the base, and its part of the save.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class DefensePC;
class Survivor;

class BaseManager final : public Component, public SceneSingleton<BaseManager> {
    GW_COMPONENT(BaseManager)
public:
    int ResidentsCount() const;
    int QuarantineCount() const;
    /// The first survivor in quarantine, or null.
    Survivor* FirstQuarantined() const;
    /// The defense computer of the base, or null.
    DefensePC* DefenseComputer() const;

    /// The base's part of a new working day (quarantine progress, food, medicine, fuel).
    void StartDay();
    /// The base's part of the day end (evacuation, missed contraband, infected residents).
    void EndDay();
    /// Every building and both survivor lists into the save store.
    void Save();
    /// Buildings and survivors back from the save store.
    void Restore();
};

}  // namespace gw
