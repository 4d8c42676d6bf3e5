#pragma once
// A place in the world where a survivor who stands still takes a pose: a seat (a bench in
// the block: the survivor turns its back to it and sits down on it) or the spot where hands
// go up (the liquidation point). The object's position is where the hips come to rest over
// the ground, its forward the way a seated survivor faces. One survivor a seat.
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class PoseSpot final : public Component {
    GW_COMPONENT(PoseSpot)
public:
    enum Kind { Seat = 0, HandsUp = 1 };

    int kind = Seat;
    /// How near (on the ground) a survivor must stand to take the pose.
    float radius = 0.55f;
    /// A seat: the height of the hips over the ground when seated.
    float hipHeight = 0.55f;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The nearest free spot (or the one `taker` already holds) within its radius of
    /// `position`, or null. Taken spots stay with their taker until it lets go.
    static PoseSpot* Nearest(const Vector3& position, const void* taker);
    void Take(const void* taker) { taker_ = taker; }
    void Release(const void* taker) {
        if (taker_ == taker) taker_ = nullptr;
    }

private:
    const void* taker_ = nullptr;
    inline static std::vector<PoseSpot*> spots_;
};

}  // namespace gw
