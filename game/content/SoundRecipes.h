#pragma once
// How each named sound is made. The recipe files add their sounds to one list, which the
// SoundLibrary turns into clips at start-up.
#include <functional>
#include <string>
#include <vector>

#include "game/content/Synth.h"

namespace gw::content {

constexpr int kRate = 22050;     // most sounds
constexpr int kLowRate = 11025;  // long, dark sounds (wind, rotor, rumble)

struct SoundRecipe {
    std::string name;
    bool loop = false;
    /// Builds the sound; `rng` is seeded from the name.
    std::function<synth::Signal(synth::Rng& rng)> make;
};
using RecipeList = std::vector<SoundRecipe>;

void AddInterfaceRecipes(RecipeList& out);  // clicks, tablet, switch, torch, pick-up, tool change
void AddWorldRecipes(RecipeList& out);      // footsteps, doors, alarm, helicopter, ambience, trolley
void AddToolRecipes(RecipeList& out);       // multitool, test kit, detector
void AddWeaponRecipes(RecipeList& out);     // guns, rotary gun, reload, explosion
void AddBodyRecipes(RecipeList& out);       // coughs, wheezes, groans, growls, a zombie's death
void AddMusicRecipes(RecipeList& out);      // battle music

}  // namespace gw::content
