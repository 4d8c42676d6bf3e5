#pragma once
// Every sound the game plays, synthesised in code and then shared: a clip is made the first
// time it is played (or its length is asked for), or all of them at once by Load. The same build
// makes the same samples on every run. Clips are known to the engine by name, so scene files can
// name them ("clip": "DoorOpen").
//
// Names (mono, 22,050 Hz unless noted; "loop" clips end where they begin):
//   Sounds played by id through the AudioManager:
//     "ButtonClick", "Helicopter" (11,025 Hz, a seven-second fly-over), "FlashLight",
//     "ChangeWeapon", "PickUp", "Switch", "TabletSelect", "Alarm" (loop, a wailing siren),
//     "BattleZombie" (loop, battle music), "Explosion", "ZombieBekill".
//   Footsteps: "Footstep/<Surface>/<n>" for Concrete, Metal, Grass, Wood and n = 0..3.
//   Doors: "DoorOpen", "DoorClose" (a swinging door), "SlidingDoorOpen", "SlidingDoorClose".
//   Tools: "MultitoolCue", "TestKitSample", "DetectorNone", "DetectorWeak", "DetectorStrong"
//     (loops pulsing slow, medium, fast for the detector signals None, Weak, Strong).
//   Weapons: "GunFire", "LauncherFire", "RotaryFire" (loop, the rotary gun firing),
//     "RotarySpinUp", "RotarySpinLoop" (loop), "RotaryStop", "Reload".
//   Symptom sounds: "<Set>/<Voice>/<n>" for Cough (set A), Wheeze (set B), Groan (set C),
//     voice Male or Female, n = 0..2; the symptoms page's "Cough/Reference",
//     "Wheeze/Reference", "Groan/Reference".
//   Zombies: "Growl/0".."Growl/3".
//   Loops in the world: "TrolleyEngine", "OutdoorAmbience" (11,025 Hz, wind and crows).
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace gw {

/// Footstep surfaces (the `surfaceIndex` of Footstep).
enum class FootstepSurface { Concrete = 0, Metal = 1, Grass = 2, Wood = 3 };
/// The three audible symptom sound sets: A coughs, B wheezes, C groans.
enum class SymptomSoundSet { A = 0, B = 1, C = 2 };

class SoundLibrary {
public:
    static constexpr int kFootstepVariants = 4;
    static constexpr int kSymptomVariants = 3;
    static constexpr int kGrowls = 4;

    /// Answers scene files' clip names from here on (done at start-up by itself as well).
    static void Register();
    /// Synthesises every clip not made yet, side by side.
    static void Load();
    /// The clip of that name, or null for a name not listed above.
    static AudioClipPtr Get(std::string_view name);
    /// Whether the clip is made to loop seamlessly.
    static bool IsLoop(std::string_view name);
    /// Every name, in a fixed order.
    static std::vector<std::string> Names();

    /// A footstep; an unknown surface counts as concrete, the variant wraps around.
    static AudioClipPtr Footstep(int surfaceIndex, int variant);
    static std::vector<AudioClipPtr> Footsteps(FootstepSurface surface);
    /// A survivor's clips of one symptom set, in the voice of their sex.
    static std::vector<AudioClipPtr> SymptomSet(SymptomSoundSet set, bool female);
    /// The symptoms page's reference clip of a set.
    static AudioClipPtr SymptomReference(SymptomSoundSet set);
    static std::vector<AudioClipPtr> Growls();
    /// The detector's loop for a signal (0 None, 1 Weak, 2 Strong; clamped).
    static AudioClipPtr DetectorTone(int signal);

    /// Makes one clip afresh, outside the shared set (tests, tools). Null for an unknown name.
    static AudioClipPtr Synthesise(std::string_view name);
};

}  // namespace gw
