// Automation commands of the player: lookat, goto, interact, interact-near and drive. They act
// through the same inputs a player has: the look axes turn the view, the move axes walk the
// navigation path, the interact button uses what the view ray meets and the trolley axes steer
// it. Only a walk that cannot get through (no path, or stuck against something) ends with the
// player put at the spot directly. interact-near walks only until the target is within easy
// reach with nothing in front of it (someone among others: a player stops short of the crowd
// and presses from there), then uses it as interact does.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameUtils.h"
#include "game/core/PlayerSettings.h"
#include "game/player/Interactable.h"
#include "game/player/Interactor.h"
#include "game/player/PlayerController.h"
#include "game/player/SupplyTrolley.h"

namespace gw {

namespace {

using automation::Context;
using automation::Result;

constexpr float kWalkTimeout = 40.f;
constexpr float kDriveTimeout = 60.f;
constexpr float kArrived = 0.3f;
constexpr float kStandOff = 0.75f;      // from the target's surface
constexpr float kAimTolerance = 0.25f;  // degrees
constexpr float kEasyReach = 0.7f;      // share of the interactor's reach interact-near stops at

std::string Join(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}
float Yaw(const Vector3& d) {
    return std::atan2(d.x, d.z) * math::kRad2Deg;
}
float Pitch(const Vector3& d) {
    return -std::atan2(d.y, glm::length(Flat(d))) * math::kRad2Deg;
}

bool InTree(const Transform* t, const Transform* root) {
    return t && root && t->IsChildOf(root);
}

/// The collider a target is aimed at: the first solid one in its tree (one that belongs to an
/// interactable first), else its first trigger.
Collider* ColliderOf(Transform* target) {
    std::vector<Collider*> all;
    target->gameObject()->GetComponentsInChildren(all);
    Collider* solid = nullptr;
    for (Collider* c : all) {
        if (c->isTrigger()) continue;
        if (Interactor::InteractableOf(c)) return c;
        if (!solid) solid = c;
    }
    if (solid) return solid;
    return all.empty() ? nullptr : all.front();
}

Vector3 CentreOf(Transform* target) {
    if (Collider* c = ColliderOf(target)) return c->transform()->TransformPoint(c->center());
    return target->position();
}

/// A trigger volume the player should stand in rather than look at.
Collider* AreaOf(Transform* target) {
    for (const auto& c : target->gameObject()->components())
        if (auto* col = dynamic_cast<Collider*>(c.get());
            col && !col->IsDestroyed() && col->isTrigger())
            return col;
    return nullptr;
}

bool Step(Context& ctx) {
    return ctx.stepFrame && ctx.stepFrame();
}

/// Turns the view by mouse flicks until its ray points at `point`.
void AimAt(Context& ctx, PlayerController* player, Interactor* interactor, const Vector3& point,
           bool driving) {
    const char* ax = driving ? "CartMouseX" : player->defenseViewActive ? "DroneMouseX" : "Mouse X";
    const char* ay = driving ? "CartMouseY" : player->defenseViewActive ? "DroneMouseY" : "Mouse Y";
    ScriptedInput& input = Input::Scripted();
    for (int attempt = 0; attempt < 4; ++attempt) {
        Ray ray;
        if (!interactor->ViewRay(ray)) return;
        const Vector3 want = point - ray.origin;
        if (glm::length(want) < 1e-4f) return;
        const float dYaw = math::WrapAngle(Yaw(want) - Yaw(ray.direction));
        const float dPitch = Pitch(want) - Pitch(ray.direction);
        if (std::fabs(dYaw) < kAimTolerance && std::fabs(dPitch) < kAimTolerance) return;
        // What one frame of look turns per unit of axis.
        const float factor = ctx.frameTime * Time::timeScale() * player->lookSpeed *
                             GameUtils::Sensitivity() * (player->Zoomed() ? 0.5f : 1.f);
        if (factor <= 0.f) return;
        input.SetAxis(ax, dYaw / factor);
        // With inverted look the same pitch takes the axis the other way.
        input.SetAxis(ay, (PlayerSettings::InvertLook() ? dPitch : -dPitch) / factor);
        if (!Step(ctx)) return;
        input.SetAxis(ax, 0.f);
        input.SetAxis(ay, 0.f);
        if (!Step(ctx)) return;
    }
}

bool LookReady(PlayerController* player, Interactor* interactor, std::string& error) {
    if (!player || !interactor) {
        error = "there is no player in the scene";
        return false;
    }
    if (!player->ControlEnabled() && !interactor->IsDriving() && !player->defenseViewActive) {
        error = "the player cannot look around now";
        return false;
    }
    return true;
}

/// What the view ray meets first within `distance`.
Collider* Sighted(Interactor* interactor, float distance) {
    Ray ray;
    RaycastHit hit;
    if (!interactor->ViewRay(ray) ||
        !Physics::Raycast(ray.origin, ray.direction, distance, hit, interactor->rayMask))
        return nullptr;
    return hit.collider;
}

float FloorBelow(const Vector3& p, float fallback) {
    RaycastHit hit;
    if (Physics::Raycast(p + Vector3(0, 2.f, 0), Vector3(0, -1, 0), 10.f, hit)) return hit.point.y;
    return fallback;
}

/// Where to stand to use `target`: just outside its collider on the player's side.
Vector3 StandPoint(Transform* target, const Vector3& from) {
    const Vector3 centre = CentreOf(target);
    Vector2 away = Flat(from - centre);
    if (glm::length(away) < 1e-3f) away = -Flat(target->forward());
    if (glm::length(away) < 1e-3f) away = {0, -1};
    away = glm::normalize(away);
    const Vector3 dir(away.x, 0, away.y);
    Vector3 surface = centre;
    // Find the near face of the target's own collider along the approach line.
    RaycastHit hits[16];
    const Vector3 start = centre + dir * 10.f;
    const int n = Physics::RaycastAll(start, -dir, 10.f, hits, 16);
    for (int i = 0; i < n; ++i)
        if (hits[i].collider && InTree(hits[i].collider->transform(), target)) {
            surface = hits[i].point;
            break;
        }
    Vector3 stand = surface + dir * kStandOff;
    stand.y = FloorBelow(stand, from.y);
    // Something lying on a table: the spot in front of it is still over the table top. Step
    // back towards the player while the floor there stands well above the floor the player is
    // on, so the player stands at the table rather than being put up on it.
    constexpr float kSameFloor = 0.3f, kStepBack = 0.2f, kFarthest = 2.f;
    for (float back = 0.f; back <= kFarthest; back += kStepBack) {
        Vector3 spot = surface + dir * (kStandOff + back);
        spot.y = FloorBelow(spot, from.y);
        if (spot.y - from.y < kSameFloor) return spot;
    }
    return stand;
}

struct WalkResult {
    float walked = 0.f;
    bool placed = false;
    float remaining = 0.f;
};

/// Before each step of a walk: true ends it where the player is (the target is reached
/// already).
using WalkDone = std::function<bool()>;

/// Walks the player to `goal` with the move axes along the navigation path; if the way is
/// blocked, puts it there. A walk that `done` ends early stays where it stopped.
WalkResult WalkTo(Context& ctx, PlayerController* player, const Vector3& goal,
                  const WalkDone& done = {}) {
    WalkResult result;
    Transform* body = player->transform();
    std::vector<Vector3> corners;
    bool pathComplete = false;
    NavMesh* nav = Engine::Current().FindService<NavMesh>();
    NavMeshPath path;
    if (nav && nav->isBuilt() && nav->CalculatePath(body->position(), goal, path) &&
        path.corners.size() >= 2) {
        corners.assign(path.corners.begin() + 1, path.corners.end());
        pathComplete = path.status == NavMeshPathStatus::Complete;
    }
    // Off the mesh (or none): straight there; the last leg always ends at the goal itself.
    if (!pathComplete || corners.empty() || glm::length(Flat(corners.back() - goal)) > kArrived)
        corners.push_back(goal);

    ScriptedInput& input = Input::Scripted();
    std::size_t next = 0;
    const float start = Time::time();
    float lastCheck = start;
    Vector3 lastPos = body->position();
    Vector3 previous = lastPos;
    bool stuck = false, stopped = false;
    while (next < corners.size() && Time::time() - start < kWalkTimeout) {
        const Vector3 here = body->position();
        result.walked += glm::length(Flat(here - previous));
        previous = here;
        if (done && done()) {
            stopped = true;
            break;
        }
        const Vector2 to = Flat(corners[next] - here);
        const bool last = next + 1 == corners.size();
        if (glm::length(to) < (last ? kArrived * 0.5f : kArrived)) {
            ++next;
            continue;
        }
        if (!player->ControlEnabled()) break;
        const Vector2 d = glm::normalize(to);
        const Vector2 fwd = glm::normalize(Flat(body->forward()));
        const Vector2 right(fwd.y, -fwd.x);  // world up x forward, seen from above
        Vector2 stick(glm::dot(d, right), glm::dot(d, fwd));
        // Ease off close to the end so the last step does not overshoot.
        if (last && glm::length(to) < 0.8f) stick *= 0.4f;
        input.SetAxis("Horizontal", stick.x);
        input.SetAxis("Vertical", stick.y);
        if (!Step(ctx)) break;
        if (Time::time() - lastCheck >= 1.f) {
            if (glm::length(Flat(body->position() - lastPos)) < 0.05f) {
                stuck = true;
                break;
            }
            lastCheck = Time::time();
            lastPos = body->position();
        }
    }
    input.SetAxis("Horizontal", 0.f);
    input.SetAxis("Vertical", 0.f);
    Step(ctx);
    Step(ctx);
    result.remaining = glm::length(Flat(goal - body->position()));
    if (stopped) return result;
    if ((stuck || result.remaining > kArrived) && player->ControlEnabled()) {
        // The way is blocked: put the player there, facing the same way.
        GameObject* spot = CreateObject("GotoSpot");
        spot->transform()->SetPositionAndRotation(goal, body->rotation());
        player->PlaceAt(spot->transform());
        Destroy(spot);
        Step(ctx);
        result.placed = true;
        result.remaining = glm::length(Flat(goal - body->position()));
    }
    return result;
}

struct Resolved {
    PlayerController* player = nullptr;
    Interactor* interactor = nullptr;
    Transform* target = nullptr;
    std::string name;
    std::string error;
};

Resolved Resolve(const std::vector<std::string>& args, const char* usage) {
    Resolved r;
    r.name = Join(args);
    if (r.name.empty()) {
        r.error = std::string("usage: ") + usage;
        return r;
    }
    r.player = PlayerController::Existing();
    r.interactor = r.player ? r.player->GetComponent<Interactor>() : nullptr;
    if (!r.interactor) r.interactor = Interactor::Existing();
    r.target = automation::ResolveTarget(r.name);
    if (!r.target) r.error = "no target '" + r.name + "'";
    return r;
}

Json Vec(const Vector3& v) {
    return Json::array({v.x, v.y, v.z});
}

Result LookAt(Context& ctx, const std::vector<std::string>& args) {
    Resolved r = Resolve(args, "lookat TARGET");
    if (!r.error.empty()) return Result::Error(r.error);
    std::string error;
    if (!LookReady(r.player, r.interactor, error)) return Result::Error(error);
    const Vector3 point = CentreOf(r.target);
    AimAt(ctx, r.player, r.interactor, point, r.interactor->IsDriving());
    Collider* seen = Sighted(r.interactor, 200.f);
    Ray ray;
    r.interactor->ViewRay(ray);
    return Result::Ok({{"target", r.name},
                       {"sees", seen && InTree(seen->transform(), r.target)},
                       {"distance", math::Distance(ray.origin, point)}});
}

Result Goto(Context& ctx, const std::vector<std::string>& args, Resolved* out = nullptr,
            const WalkDone& done = {}) {
    Resolved r = Resolve(args, "goto TARGET");
    if (!r.error.empty()) return Result::Error(r.error);
    std::string error;
    if (!LookReady(r.player, r.interactor, error)) return Result::Error(error);
    if (r.interactor->Busy())
        return Result::Error(
            "the player is on the trolley: 'press releaseButton' leaves it, 'drive' moves it");
    if (!r.player->ControlEnabled()) return Result::Error("the player cannot walk now");
    const Vector3 from = r.player->transform()->position();
    Collider* area = AreaOf(r.target);
    // A trigger area alone is stood in; anything solid is stood in front of.
    const Collider* solid = ColliderOf(r.target);
    const bool standInside = area && solid && solid->isTrigger();
    Vector3 goal = standInside ? area->transform()->TransformPoint(area->center())
                               : StandPoint(r.target, from);
    if (standInside) goal.y = FloorBelow(goal, from.y);
    WalkResult walk = WalkTo(ctx, r.player, goal, done);
    if (!standInside) AimAt(ctx, r.player, r.interactor, CentreOf(r.target), false);
    if (out) *out = r;
    return Result::Ok({{"target", r.name},
                       {"position", Vec(r.player->transform()->position())},
                       {"walked", walk.walked},
                       {"placed", walk.placed},
                       {"remaining", walk.remaining}});
}

/// Points on `target` to aim at: the middle of its collider first, then towards its sides
/// and its top, for when a neighbour lying close in front covers the middle.
std::vector<Vector3> AimPointsOn(Transform* target) {
    std::vector<Vector3> points{CentreOf(target)};
    const auto* box = dynamic_cast<const BoxCollider*>(ColliderOf(target));
    if (!box) return points;
    const Transform* t = box->transform();
    const Vector3 c = box->center(), h = box->size() * 0.3f;
    for (const Vector3& offset : {Vector3(0, h.y, 0), Vector3(h.x, 0, 0), Vector3(-h.x, 0, 0),
                                  Vector3(0, 0, h.z), Vector3(0, 0, -h.z)})
        points.push_back(t->TransformPoint(c + offset));
    return points;
}

/// Aims at the target until the view rests on it: the ray meets its tree on several frames in
/// a row without the view moving. The view sways on its springs for a moment after a walk or
/// a turn, and things on a table lie close together: a press while the view still swings, or
/// rests on the edge of a neighbour, would use the neighbour. The interactable the view rests
/// on (with `hit`), which may not be the target; none when the view would not come to rest.
Interactable* SettleAimOn(Context& ctx, Resolved& r, RaycastHit& hit) {
    constexpr int kSteadyFrames = 3;
    constexpr int kMostFrames = 150;  // the sway has died down well within this
    constexpr int kAimsPerPoint = 3;
    constexpr float kStillTurn = 2e-3f;  // radians a frame
    constexpr float kStillMove = 1e-3f;  // metres a frame
    const std::vector<Vector3> points = AimPointsOn(r.target);
    std::size_t point = 0;
    int aims = 0, steady = 0;
    Ray last;
    r.interactor->ViewRay(last);
    for (int frame = 0; frame < kMostFrames && point < points.size(); ++frame) {
        hit = RaycastHit();
        Interactable* aimed = r.interactor->Aimed(&hit);
        Ray ray;
        r.interactor->ViewRay(ray);
        const bool still = glm::length(ray.direction - last.direction) < kStillTurn &&
                           glm::length(ray.origin - last.origin) < kStillMove;
        last = ray;
        const bool ours = aimed && hit.collider && InTree(hit.collider->transform(), r.target);
        steady = ours && still ? steady + 1 : 0;
        if (steady >= kSteadyFrames) return aimed;
        if (still && !ours) {
            // At rest beside the target: aim again, then at another point of it.
            if (aims == kAimsPerPoint) {
                ++point;
                aims = 0;
                if (point == points.size()) return aimed;
            }
            ++aims;
            AimAt(ctx, r.player, r.interactor, points[point], false);
            r.interactor->ViewRay(last);
            continue;
        }
        if (!Step(ctx)) break;
    }
    hit = RaycastHit();
    return nullptr;
}

/// True when the view's origin is within `distance` of the target's middle and the line from
/// it meets the target before anything else.
bool InClearReach(Interactor* interactor, Transform* target, float distance) {
    Ray view;
    if (!interactor->ViewRay(view)) return false;
    const Vector3 centre = CentreOf(target);
    const Vector3 to = centre - view.origin;
    const float length = glm::length(to);
    if (length > distance || length < 1e-3f) return false;
    RaycastHit hit;
    return Physics::Raycast(view.origin, to / length, distance, hit, interactor->rayMask) &&
           hit.collider && InTree(hit.collider->transform(), target);
}

Result InteractWith(Context& ctx, const std::vector<std::string>& args, bool near) {
    {
        Resolved check = Resolve(args, "interact TARGET");
        if (!check.error.empty()) return Result::Error(check.error);
        if (check.interactor && check.interactor->Carried())
            return Result::Error("the player is carrying a crate: 'press interactButton' drops it");
        // Something put away (a tool already taken, a pickup of another day) is not there to
        // be walked to and used.
        if (!check.target->gameObject()->activeInHierarchy())
            return Result::Error(check.name + " is not out now");
    }
    Resolved r;
    Result walked = Result::Error("");
    RaycastHit hit;
    Interactable* aimed = nullptr;
    bool ours = false;
    float away = 0.f;
    // Twice at most: someone standing where the player wanted to stand can leave it short of
    // the target, out of reach; the second walk starts from nearer.
    for (int attempt = 0; attempt < 2 && !ours; ++attempt) {
        WalkDone closeEnough;
        if (near)
            closeEnough = [&args] {
                const Resolved now = Resolve(args, "interact-near TARGET");
                return now.error.empty() && now.interactor &&
                       InClearReach(now.interactor, now.target, now.interactor->reach * kEasyReach);
            };
        walked = Goto(ctx, args, &r, closeEnough);
        if (!walked.ok) return walked;
        aimed = SettleAimOn(ctx, r, hit);
        ours = aimed && hit.collider && InTree(hit.collider->transform(), r.target);
        Ray view;
        r.interactor->ViewRay(view);
        away = math::Distance(view.origin, CentreOf(r.target));
        if (away <= r.interactor->reach) break;
    }
    if (!ours) {
        Collider* seen = Sighted(r.interactor, r.interactor->reach);
        std::string why = seen ? " (the view meets " + seen->gameObject()->name + ")"
                               : " (nothing within reach of the view)";
        if (away > r.interactor->reach) {
            char metres[32];
            std::snprintf(metres, sizeof metres, ", %.1f m away", away);
            why += metres;
        }
        return Result::Error(r.name + " is not in reach of the view" + why);
    }
    if (!aimed->CanInteract()) {
        const std::string why = aimed->RefusalHint();
        return Result::Error(r.name + " cannot be used now" + (why.empty() ? "" : ": " + why));
    }
    const std::string hint = aimed->GetHint();
    const int usesBefore = r.interactor->UseCount();
    Input::Scripted().Press("interactButton");
    Step(ctx);  // the press is seen in this frame
    Step(ctx);
    // Only a press that used the target is a success: one that met nothing, or something
    // else, says so instead of answering ok.
    if (r.interactor->UseCount() == usesBefore || r.interactor->LastUsed() != aimed)
        return Result::Error("the press did not reach " + r.name);
    walked.value["hint"] = hint;
    return walked;
}

bool Within(const Collider* area, const Vector3& p) {
    const auto* box = dynamic_cast<const BoxCollider*>(area);
    if (!box) return true;
    const Vector3 local = box->transform()->InverseTransformPoint(p) - box->center();
    // A little inside the edge, so the last step of the stop stays in.
    const Vector3 half = glm::max(box->size() * 0.5f - Vector3(0.3f), box->size() * 0.25f);
    return std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z;
}

/// Stick values that bring the trolley onto the circular arc through `goal` that leaves its
/// position along its heading, forward when the goal lies ahead and backwards when behind.
/// The arc's radius is steer and throttle together (the trolley turns at turnSpeed per unit
/// of steering whatever its speed), so tight arcs are driven slowly at full lock; a goal
/// too close beside it for any arc is first driven away from, straight.
Vector2 StickFor(const SupplyTrolley* trolley, const Vector3& goal) {
    const Transform* t = trolley->transform();
    const Vector3 d = goal - t->position();
    const Vector3 fwd = glm::normalize(Vector3(t->forward().x, 0, t->forward().z));
    const Vector3 right(fwd.z, 0, -fwd.x);
    const float x = glm::dot(d, right);
    const float z = glm::dot(d, fwd);
    const float distance = std::sqrt(x * x + z * z);
    const float direction = z >= 0.f ? 1.f : -1.f;
    const float turnRate = trolley->turnSpeed * math::kDeg2Rad;
    const float maxThrottle = distance < 2.f ? 0.5f : 1.f;
    constexpr float kSlowest = 0.15f;
    if (std::fabs(x) < 1e-3f || turnRate <= 0.f || trolley->driveSpeed <= 0.f)
        return {0.f, direction * maxThrottle};
    const float radius = distance * distance / (2.f * std::fabs(x));
    // Radius of the arc at full lock for a throttle: throttle * driveSpeed / turnRate.
    float throttle = radius * turnRate / trolley->driveSpeed;
    float steer = 1.f;
    if (throttle > maxThrottle) {
        steer = maxThrottle / throttle;
        throttle = maxThrottle;
    }
    if (throttle < kSlowest) return {0.f, -direction * 0.5f};  // back off to make room for an arc
    return {x > 0.f ? steer : -steer, direction * throttle};
}

Result Drive(Context& ctx, const std::vector<std::string>& args) {
    Resolved r = Resolve(args, "drive TARGET");
    if (!r.error.empty()) return Result::Error(r.error);
    SupplyTrolley* trolley = r.interactor ? r.interactor->Trolley() : nullptr;
    if (!trolley || !r.interactor->IsDriving())
        return Result::Error("the player is not driving the trolley");
    Collider* area = AreaOf(r.target);
    const Vector3 goal =
        area ? area->transform()->TransformPoint(area->center()) : r.target->position();
    ScriptedInput& input = Input::Scripted();
    Transform* t = trolley->transform();
    const float start = Time::time();
    float best = glm::length(Flat(goal - t->position()));
    float lastProgress = start;
    float flipUntil = -1.f;
    auto arrived = [&] {
        if (area) return trolley->IsInside(area) && Within(area, t->position());
        return glm::length(Flat(goal - t->position())) < 1.5f;
    };
    auto release = [&] {
        input.SetAxis("CartHor", 0.f);
        input.SetAxis("CartVer", 0.f);
        Step(ctx);
        Step(ctx);
    };
    while (!arrived()) {
        if (Time::time() - start >= kDriveTimeout) {
            release();
            return Result::Error("the trolley did not reach " + r.name + " in 60 s");
        }
        if (!r.interactor->IsDriving()) return Result::Error("the player left the trolley");
        Vector2 stick = StickFor(trolley, goal);
        const float now = Time::time();
        const float distance = glm::length(Flat(goal - t->position()));
        if (distance < best - 0.1f) {
            best = distance;
            lastProgress = now;
        } else if (now - lastProgress > 3.f) {
            flipUntil = now + 1.5f;  // stuck against something: back out (or push on) for a moment
            lastProgress = now;
            best = distance;
        }
        if (now < flipUntil) stick = {-stick.x, -(stick.y == 0.f ? 1.f : stick.y)};
        input.SetAxis("CartHor", stick.x);
        input.SetAxis("CartVer", stick.y);
        if (!Step(ctx)) break;
    }
    release();
    return Result::Ok(
        {{"target", r.name}, {"time", Time::time() - start}, {"position", Vec(t->position())}});
}

struct PlayerCommands {
    PlayerCommands() {
        automation::RegisterCommand(
            "lookat",
            [](Context& ctx, const std::vector<std::string>& args) { return LookAt(ctx, args); });
        automation::RegisterCommand("goto", [](Context& ctx, const std::vector<std::string>& args) {
            return Goto(ctx, args);
        });
        automation::RegisterCommand("interact",
                                    [](Context& ctx, const std::vector<std::string>& args) {
                                        return InteractWith(ctx, args, false);
                                    });
        automation::RegisterCommand("interact-near",
                                    [](Context& ctx, const std::vector<std::string>& args) {
                                        return InteractWith(ctx, args, true);
                                    });
        automation::RegisterCommand("drive", Drive);
    }
};

const PlayerCommands registerPlayerCommands;

}  // namespace

}  // namespace gw
