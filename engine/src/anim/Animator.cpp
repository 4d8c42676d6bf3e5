/*
 * Keeps animation parameters in maps keyed by integer id, with floats, bools and triggers apart,
 * so one id can hold a value in each. Reading an id that was never set gives 0 or false and adds
 * no entry.
 */
#include "engine/anim/Animator.h"

namespace gw {

// 32-bit FNV-1a. The cast to an unsigned byte keeps characters above 127 hashing the same where
// char is signed, and the unsigned product wraps.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetFloat(int id, float value) { floats_[id] = value; }

float Animator::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.f : it->second;
}

void Animator::SetBool(int id, bool value) { bools_[id] = value; }

bool Animator::GetBool(int id) const {
    auto it = bools_.find(id);
    return it != bools_.end() && it->second;
}

void Animator::SetTrigger(int id) {
    triggers_[id] = true;
    ++triggerCounts_[id];
}

void Animator::ResetTrigger(int id) { triggers_[id] = false; }

bool Animator::GetTrigger(int id) const {
    auto it = triggers_.find(id);
    return it != triggers_.end() && it->second;
}

// Reads and clears in one step: two SetTrigger calls before it give one true, while TriggerCount
// rises by two.
bool Animator::ConsumeTrigger(int id) {
    auto it = triggers_.find(id);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

int Animator::TriggerCount(int id) const {
    auto it = triggerCounts_.find(id);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::Visit(FieldVisitor& v) { GW_FIELD(v, speed); }

GW_REGISTER_COMPONENT(Animator);

}  // namespace gw
