// Automation: the checkpoint queue and the survivors, for scripts and the playing bot.
//   query queueCount | residents | quarantined   -> counts (null outside the game scene)
//   query current | survivor SELECTOR            -> a survivor's record, or null
//   target survivor:current | survivor:queue:N | survivor:quarantine:N | survivor:resident:N
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/automation/Automation.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

using automation::Result;

// Wraps a bare value as a successful result, so a null answer still counts as success and stays
// distinct from Result::Error.
Result Value(Json v) {
    return Result::Ok({{"value", std::move(v)}});
}

// Turns a list of enum values into their numbers. Starting from Json::array() makes an empty list
// come out as [] rather than null.
template <class T>
Json Ints(const std::vector<T>& list) {
    Json out = Json::array();
    for (T v : list) out.push_back(static_cast<int>(v));
    return out;
}

Json Describe(const Survivor* s) {
    if (!s) return Json();
    // A local copy, so dropping the photo below releases only this copy's share of the texture and
    // leaves the survivor's own portrait alone.
    SurvivorProfile profile = s->Profile();
    profile.photo.reset();
    // The two measured values are rounded to keep the output short: walkingFor to tenths (3.14
    // becomes 3.1), offPlace to hundredths (0.127 becomes 0.13).
    return {
        {"profile", ToJson(profile)},
        {"trueNotInfectors", Ints(s->TrueNotInfectors())},
        {"truePossibleInfectors", Ints(s->TruePossibleInfectors())},
        {"trueDefiniteInfectors", Ints(s->TrueDefiniteInfectors())},
        {"recordedNotInfectors", Ints(s->RecordedNotInfectors())},
        {"recordedPossibleInfectors", Ints(s->RecordedPossibleInfectors())},
        {"recordedDefiniteInfectors", Ints(s->RecordedDefiniteInfectors())},
        {"vitalsMeasured", s->vitalsMeasured},
        {"quarantineDays", s->quarantineDays},
        {"isTurned", s->isTurned},
        {"isWeakened", s->isWeakened},
        {"settledInQuarantine", s->isSettledInQuarantine},
        {"walkingFor", std::round(s->WalkingFor() * 10.f) / 10.f},
        {"offPlace", std::round(s->OffOwnPlace() * 100.f) / 100.f},
    };
}

/// "N" as a non-negative index; -1 when it is not one.
int IndexOf(const std::string& text) {
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and atoi below
    // cannot overflow.
    if (text.empty() || text.size() > 9) return -1;
    // Digits only: a sign or a space, as in "-1" or " 2", gives -1, while leading zeros pass, so
    // "007" is 7.
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    return std::atoi(text.c_str());
}

// The -1 that IndexOf returns for bad text fails the range check here, so Select needs no check of
// its own.
Survivor* At(const std::vector<Ref<Survivor>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[index].Get();
}

/// current, queue:N, quarantine:N, resident:N.
Survivor* Select(const std::string& selector) {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    if (selector == "current") return spawner ? spawner->current() : nullptr;
    const auto colon = selector.find(':');
    if (colon == std::string::npos) return nullptr;
    const std::string kind = selector.substr(0, colon);
    // "queue:2" splits into kind "queue" and index 2. Only the first colon splits, so "queue:1:2"
    // leaves "1:2", which is no index.
    const int index = IndexOf(selector.substr(colon + 1));
    // Answered before the residents are looked up, so the queue can be queried without a
    // BaseResidents.
    if (kind == "queue") return spawner ? At(spawner->queue, index) : nullptr;
    BaseResidents* base = BaseResidents::Existing();
    if (!base) return nullptr;
    if (kind == "quarantine") return At(base->quarantined, index);
    if (kind == "resident") return At(base->residents, index);
    return nullptr;
}

/// current, or queue/quarantine/resident with a whole number index.
bool IsSelector(const std::string& selector) {
    // Checks the form alone, not whether anyone is there. That lets the survivor query report a
    // mistyped selector as an error but answer null for a well-formed one past the end of its
    // list.
    if (selector == "current") return true;
    const auto colon = selector.find(':');
    if (colon == std::string::npos) return false;
    const std::string kind = selector.substr(0, colon);
    return (kind == "queue" || kind == "quarantine" || kind == "resident") &&
           IndexOf(selector.substr(colon + 1)) >= 0;
}

// Strips spaces and tabs from both ends. For "  a b " the first kept index is 2 and the last 4, so
// 3 characters remain: "a b".
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Registers everything in its constructor. The lambdas capture nothing and look up the spawner or
// residents on each call, so no pointer is held between calls.
struct SurvivorQueries {
    SurvivorQueries() {
        automation::RegisterQuery("queueCount", [](const std::string&) {
            SurvivorSpawner* spawner = SurvivorSpawner::Existing();
            return Value(spawner ? Json(spawner->QueueCount()) : Json());
        });
        automation::RegisterQuery("residents", [](const std::string&) {
            BaseResidents* base = BaseResidents::Existing();
            return Value(base ? Json(base->ResidentsCount()) : Json());
        });
        automation::RegisterQuery("quarantined", [](const std::string&) {
            BaseResidents* base = BaseResidents::Existing();
            return Value(base ? Json(base->QuarantineCount()) : Json());
        });
        automation::RegisterQuery(
            "current", [](const std::string&) { return Value(Describe(Select("current"))); });
        automation::RegisterQuery("survivor", [](const std::string& argument) {
            std::string selector = Trim(argument);
            // The prefix is 9 characters long, so "survivor:queue:1" becomes "queue:1".
            if (selector.rfind("survivor:", 0) == 0) selector = selector.substr(9);  // target form
            // Tested after the prefix is cut, so a lone "survivor:" gets this message too.
            if (selector.empty())
                return Result::Error(
                    "survivor needs a selector: current, queue:N, quarantine:N or resident:N");
            if (!IsSelector(selector))
                return Result::Error("unknown survivor selector '" + selector +
                                     "': current, queue:N, quarantine:N or resident:N");
            return Value(Describe(Select(selector)));
        });
        // Takes the selector without its prefix and does not trim it; a malformed selector and an
        // absent survivor both resolve to null.
        automation::RegisterTargetResolver("survivor", [](const std::string& rest) -> Transform* {
            Survivor* s = Select(rest);
            return s ? s->transform() : nullptr;
        });
    }
};

// Constructing this object during static initialisation performs the registration; nothing else
// refers to it.
const SurvivorQueries registerSurvivorQueries;

}  // namespace

}  // namespace gw
