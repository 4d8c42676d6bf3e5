#pragma once
// Makes the day's survivors and keeps the checkpoint queue.
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class SurvivorSpawner final : public Component, public SceneSingleton<SurvivorSpawner> {
    GW_COMPONENT(SurvivorSpawner)
public:
    /// True once the day's first survivor was created (or the tutorial says the day had
    /// arrivals); the bed that ends the day requires it.
    bool arrivalsStarted = false;

    /// Decides the day's arrivals and starts the spawn loop.
    void PrepareDay();
};

}  // namespace gw
