// Automation for the night: the health of the gate and the convoy, the live zombies, the
// defense's state, and `zombie:N` targets (live zombies, nearest to the view first).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Scene.h"
#include "game/base/BaseManager.h"
#include "game/defense/AttackDirector.h"
#include "game/defense/ConvoyTruck.h"
#include "game/defense/Zombie.h"
#include "game/player/PlayerController.h"

namespace gw {

namespace {

using automation::Result;

Result Value(Json v) {
    return Result::Ok(Json{{"value", std::move(v)}});
}

/// Live zombies, nearest to the player's view first.
std::vector<Zombie*> ZombiesByDistance() {
    // Without a director there are no targets. Without a player there is no point to measure from,
    // so the director's own order stands.
    AttackDirector* director = AttackDirector::Existing();
    if (!director) return {};
    std::vector<Zombie*> list = director->LiveZombies();
    const PlayerController* player = PlayerController::Existing();
    if (!player) return list;
    const Vector3 from = player->transform()->position();
    // A stable sort keeps zombies at equal distance in the director's order, so a tie does not
    // shuffle the `zombie:N` numbers.
    std::stable_sort(list.begin(), list.end(), [&from](const Zombie* a, const Zombie* b) {
        return math::Distance(a->transform()->position(), from) <
               math::Distance(b->transform()->position(), from);
    });
    return list;
}

Json DefenseState() {
    const AttackDirector* director = AttackDirector::Existing();
    Json out = Json::object();
    // A defense that has ended still counts here while its outcome is set, so its mode can be read
    // together with the result.
    const bool running = director && (director->Active() || !director->Outcome().empty());
    if (!running) {
        out["mode"] = nullptr;
    } else {
        out["mode"] = director->Mode() == DefenseMode::GateDefense ? "gate" : "convoy";
    }
    // Without a director the counts read 0 and the difficulty 1, so a caller finds the same keys
    // in either case.
    out["kills"] = director ? director->KillCount() : 0;
    out["spawned"] = director ? director->SpawnedCount() : 0;
    out["target"] = director ? director->KillTarget() : 0;
    out["paused"] = director ? director->Paused() : false;
    Json trucks = Json::array();
    // Trucks that no longer exist are skipped and the rest move up: if the first of two is gone,
    // the second one's progress stands at position 0.
    if (director)
        for (const Ref<ConvoyTruck>& r : director->Trucks())
            if (const ConvoyTruck* t = r.Get()) trucks.push_back(t->Progress());
    out["trucks"] = std::move(trucks);
    out["difficulty"] = director ? director->Difficulty() : 1.f;
    // A null outcome means that no result has been set, so callers need not test for an empty
    // string.
    if (director && !director->Outcome().empty())
        out["outcome"] = director->Outcome();
    else
        out["outcome"] = nullptr;
    return out;
}

// The constructor does the registering, so making one object of this type is enough to offer the
// queries and the target.
struct DefenseQueries {
    DefenseQueries() {
        automation::RegisterQuery("gateHealth", [](const std::string&) {
            const BaseManager* base = BaseManager::Existing();
            // A missing base gives null, which a caller can tell apart from a health of 0.
            return Value(base ? Json(base->GateHealth()) : Json());
        });
        automation::RegisterQuery("convoyHealth", [](const std::string&) {
            const BaseManager* base = BaseManager::Existing();
            return Value(base ? Json(base->ConvoyHealth()) : Json());
        });
        automation::RegisterQuery("zombies", [](const std::string&) {
            const AttackDirector* director = AttackDirector::Existing();
            return Value(director ? Json(director->ZombieCount()) : Json(0));
        });
        automation::RegisterQuery("defense",
                                  [](const std::string&) { return Value(DefenseState()); });
        automation::RegisterTargetResolver("zombie", [](const std::string& rest) -> Transform* {
            // Only digits pass, and at most nine of them: the largest number, 999999999, still
            // fits an int, so atoi cannot overflow. Empty text, a sign or a space gives no target.
            if (rest.empty() || rest.size() > 9 ||
                !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return nullptr;
            const int index = std::atoi(rest.c_str());
            const std::vector<Zombie*> list = ZombiesByDistance();
            // Numbers count from 0, so with three live zombies `zombie:2` is the farthest and
            // `zombie:3` finds nothing.
            if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
            // Aim at the chest, not the feet.
            Transform* t =
                list[static_cast<std::size_t>(index)]->transform()->Find("Body/Hips/Chest");
            // A zombie without that chest path is still a valid target, through its own transform.
            return t ? t : list[static_cast<std::size_t>(index)]->transform();
        });
    }
};

// Built during static initialisation, which runs the registrations without a call from elsewhere.
const DefenseQueries registerDefenseQueries;

}  // namespace

}  // namespace gw
