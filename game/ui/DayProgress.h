#pragma once
// Where the working days stand, as the HUD and the tablet see them: the day and the step of
// its tutorial, which they read to point at the next lesson and move on. The day manager is
// the one of a game scene; the HUD reaches it through SceneSingleton<DayProgress>.
#include "engine/core/GameObject.h"

namespace gw {

class DayProgress : public Component {
public:
    static constexpr const char* kTypeName = "DayProgress";

    virtual int Day() const = 0;
    /// The index of the tutorial line showing today.
    virtual int TutorialStep() const = 0;
    /// Shows the step's line and runs what it starts.
    virtual void SetTutorialStep(int step) = 0;
};

}  // namespace gw
