#pragma once
// Animation parameters of a character: named floats, bools and triggers, a playback speed,
// and the enabled switch. Game code sets parameters; a pose driver on the same object reads
// them each frame and moves the character's parts (our characters are posed procedurally,
// there are no authored clips). Parameters are looked up by a hash of their name, made once.
//
// A trigger stays set until a pose driver consumes it (ConsumeTrigger) or it is reset; every
// SetTrigger is also counted, so a driver that only polls can still tell two cues apart.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace gw {

class Animator final : public Component {
    GW_COMPONENT(Animator)
public:
    /// Playback speed: 0 holds every pose where it is, 1 is normal.
    float speed = 1.f;

    /// The id of a parameter name (FNV-1a); the same name always gives the same id.
    static int StringToHash(std::string_view name);

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    /// 0 for a parameter never set.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    /// Whether the trigger is set (not consumed yet).
    bool GetTrigger(int id) const;
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
    /// True once per set: clears the trigger.
    bool ConsumeTrigger(int id);
    /// How often the trigger was set since the animator was made.
    int TriggerCount(int id) const;
    int TriggerCount(std::string_view name) const { return TriggerCount(StringToHash(name)); }

    void Visit(FieldVisitor& v) override;

private:
    std::unordered_map<int, float> floats_;
    std::unordered_map<int, bool> bools_;
    std::unordered_map<int, bool> triggers_;
    std::unordered_map<int, int> triggerCounts_;
};

}  // namespace gw
