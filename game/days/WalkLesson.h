#pragma once
// Whether the player has already walked to the checkpoint: day 1's first lesson, which asks
// for that walk, is skipped then. The player controller answers it.
namespace gw {

class WalkLesson {
public:
    virtual ~WalkLesson() = default;
    virtual bool WalkedToCheckpoint() const = 0;
};

}  // namespace gw
