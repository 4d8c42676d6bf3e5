#pragma once
// What many parts of the game need and no manager owns: delayed calls, localised text, the
// coloured money label, the player's settings (volumes, look sensitivity), two global flags,
// the input readers of the three control modes, the surface table of impact effects, the
// pull that carries physics bodies, and random/list helpers on the game's one generator.
#include <cassert>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/ui/Event.h"

namespace gw {

class Rigidbody;

class GameUtils {
public:
    GameUtils() = delete;

    // Preference keys of the settings (default 1 each).
    static constexpr const char* kMusicVolumeKey = "BGMVolume";
    static constexpr const char* kEffectsVolumeKey = "SFXVolume";
    static constexpr const char* kSensitivityKey = "SensitivityKey";

    /// One-shot call after `time` seconds of game time; the handle cancels it.
    static TimerHandle Delay(float time, std::function<void()> action);

    /// The localised text of `key` in `tableName` (empty: the default table); the key itself
    /// when the table has no entry.
    static std::string Localize(std::string_view key, std::string_view tableName = {});
    /// "<color=green>$1500</color>", "<color=red>-$250</color>", "<color=grey>$0</color>".
    static std::string MoneyText(int money);
    /// Makes the colour names of the game's rich text (green, red, orange, grey) the tones
    /// that read on the interface's panels. Set by the boot scene and the game's data manager.
    static void UseTextPalette();

    // Settings. A volume read loads its preference once (default 1) without storing it; a
    // set stores the preference and drives the mixer's exposed parameter in decibels.
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float EffectsVolume();
    static void SetEffectsVolume(float value);
    static float Sensitivity();
    static void SetSensitivity(float value);
    /// 20·log10(v); exactly -144 for 0.
    static float LinearToDecibels(float linearVolume);
    /// Re-reads the settings from the preferences on their next use (a new data dir, tests).
    static void ForgetCachedSettings();
    /// Sends the stored volumes to the mixer (at start-up, before any slider moved).
    static void ApplyMixerVolumes();

    /// Automatic supply buying (from day 4). Setting it raises AutoSupplyChanged, which both
    /// auto-supply toggles follow.
    static bool AutoSupplyEnabled() { return autoSupplyEnabled_; }
    static void SetAutoSupplyEnabled(bool value);
    /// Listeners are added with their owner, so they lapse with the scene that made them.
    static ui::Event<bool>& AutoSupplyChanged();
    /// True while the player is in the game scene (set by the main menu, cleared by the
    /// settings menu's back-to-menu).
    static bool InGameSession() { return inGameSession_; }
    static void SetInGameSession(bool value) { inGameSession_ = value; }

    // Input readers, for the current frame, by binding name.
    static Vector2 MoveAxis();          // "Horizontal", "Vertical"
    static Vector2 LookAxis();          // "Mouse X", "Mouse Y"
    static Vector2 TrolleyMoveAxis();   // "CartHor", "CartVer"
    static Vector2 TrolleyLookAxis();   // "CartMouseX", "CartMouseY"
    static Vector2 DroneMoveAxis();     // "DroneHorizontal", "DroneVertical"
    static Vector2 DroneLookAxis();     // "DroneMouseX", "DroneMouseY"
    static bool DroneDownHeld();        // droneDownButton held
    static bool DroneUpHeld();          // droneUpButton held
    static bool JumpHeld();             // Space or jumpButton held
    static bool RunTogglePressed();     // Left Shift or runButton pressed this frame
    static bool CrouchTogglePressed();  // C or crouchButton pressed this frame
    static bool ZoomTogglePressed();    // zoomButton pressed this frame
    static bool InteractPressed();      // interactButton pressed this frame
    static bool ReleasePressed();       // releaseButton pressed this frame

    /// Impact-effect index of a physics material name: Metal 0, Wood 1, Drit 3, Rock 4,
    /// Flesh 5, anything else 2.
    static int SurfaceIndex(std::string_view materialName);

    /// Pulls `rig` so that its position (or the body-local point `rigLocalPos`) reaches
    /// `wPos` within about one physics step; `power` above 1 softens the pull.
    static void DriveBodyTowards(const Vector3& wPos, Rigidbody* rig, float power, float velMult,
                                 const Vector3* rigLocalPos = nullptr);
    /// The velocity DriveBodyTowards gives a body moving at `velocity` whose source point is
    /// `source`, for a physics step of `fixedDeltaTime`.
    static Vector3 DriveVelocity(const Vector3& wPos, const Vector3& source,
                                 const Vector3& velocity, float power, float velMult,
                                 float fixedDeltaTime);

    // List helpers. RandomItem on an empty collection is a caller's fault: it asserts in
    // debug builds and returns a default-made element otherwise.
    template <class C>
    static auto RandomItem(const C& collection) {
        return RandomItem(collection, -1, -1);
    }
    /// Index drawn in [min, max); a negative bound means the whole collection.
    template <class C>
    static auto RandomItem(const C& collection, int min, int max) {
        using T = std::decay_t<decltype(*std::begin(collection))>;
        const int count = static_cast<int>(std::size(collection));
        if (count == 0) {
            assert(!"RandomItem of an empty collection");
            LogError("RandomItem of an empty collection");
            return T{};
        }
        if (min < 0 || max < 0) {
            min = 0;
            max = count;
        }
        int index = Random::Range(min, max);
        if (index < 0 || index >= count) {
            assert(!"RandomItem index outside the collection");
            LogError("RandomItem range outside the collection");
            return T{};
        }
        return T(*(std::begin(collection) + index));
    }
    /// A random element and its index (-1 and a default element for an empty array).
    template <class C>
    static auto RandomItemWithIndex(const C& collection) {
        using T = std::decay_t<decltype(*std::begin(collection))>;
        const int count = static_cast<int>(std::size(collection));
        if (count == 0) {
            assert(!"RandomItemWithIndex of an empty collection");
            LogError("RandomItemWithIndex of an empty collection");
            return std::pair<T, int>{T{}, -1};
        }
        int index = Random::Range(0, count);
        return std::pair<T, int>{T(*(std::begin(collection) + index)), index};
    }
    /// Fisher-Yates in place: for i from count-1 down to 1 swap i with a random index in [0, i].
    template <class C>
    static void Shuffle(C& collection) {
        const int count = static_cast<int>(std::size(collection));
        for (int i = count - 1; i >= 1; --i) {
            int j = Random::Range(0, i + 1);
            using std::swap;
            swap(*(std::begin(collection) + i), *(std::begin(collection) + j));
        }
    }
    /// Removes the first occurrence; false when the list does not hold it.
    template <class L, class T>
    static bool RemoveIfPresent(L& list, const T& item) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == item) {
                list.erase(it);
                return true;
            }
        }
        return false;
    }

private:
    static inline float musicVolumeCache_ = -1.f;
    static inline float effectsVolumeCache_ = -1.f;
    static inline float sensitivityCache_ = -1.f;
    static inline bool autoSupplyEnabled_ = false;
    static inline bool inGameSession_ = false;
};

}  // namespace gw
