// Interface and small handling sounds: short, clean and dry.
#include "game/content/SoundParts.h"
#include "game/content/SoundRecipes.h"

namespace gw::content {

namespace {

// All three layers start together at 1 ms, so they are heard as one click. As in the other recipes
// here, the gains set only the balance between layers: Normalise() comes last and sets the final
// level.
Signal ButtonClick(Rng& rng) {
    Signal s(kRate, 0.05f);
    AddClick(s, 0.001f, rng, 3200.f, 1.2f, 0.8f, 0.0025f);
    AddModes(s, 0.001f, {{1900.f, 0.006f, 0.5f}, {4100.f, 0.004f, 0.3f}}, 0.5f);
    AddThump(s, 0.001f, 600.f, 400.f, 0.004f, 0.3f);
    s.FadeOut(0.01f);
    s.Normalise(0.55f);
    return s;
}

Signal TabletSelect(Rng& rng) {
    Signal s(kRate, 0.17f);
    // The first tone ends at 0.05 s and the second starts at 0.055 s, so they do not blur. The
    // step from 1046.5 to 1568 Hz is a ratio of about 1.5, a rising fifth.
    AddTone(s, 0.f, 0.05f, Constant(1046.5f), 0.6f, 0.003f, 0.03f, {0.15f});
    AddTone(s, 0.055f, 0.09f, Constant(1568.f), 0.55f, 0.003f, 0.06f, {0.15f});
    AddClick(s, 0.f, rng, 4000.f, 1.f, 0.15f, 0.0015f);
    s.Normalise(0.45f);
    return s;
}

Signal FlashLight(Rng& rng) {
    Signal s(kRate, 0.13f);
    // Press and release of a rubber-capped torch switch.
    AddClick(s, 0.f, rng, 2600.f, 1.5f, 0.9f, 0.003f);
    AddModes(s, 0.f, {{1200.f, 0.01f, 0.4f}, {3300.f, 0.006f, 0.3f}}, 0.6f);
    // The release comes 50 ms after the press, higher and quieter, so the two can be told apart.
    AddClick(s, 0.05f, rng, 3400.f, 1.5f, 0.6f, 0.002f);
    AddThump(s, 0.05f, 400.f, 250.f, 0.006f, 0.3f);
    s.FadeOut(0.02f);
    s.Normalise(0.6f);
    return s;
}

Signal Switch(Rng& rng) {
    Signal s(kRate, 0.26f);
    // A heavy wall toggle: the clack, a bounce, the plate ringing briefly.
    AddClick(s, 0.f, rng, 1500.f, 0.9f, 1.f, 0.004f);
    AddThump(s, 0.f, 180.f, 110.f, 0.02f, 0.6f);
    // The bounce follows after only 12 ms at about a third of the level, close enough to be heard
    // as part of the clack.
    AddClick(s, 0.012f, rng, 2100.f, 1.f, 0.35f, 0.003f);
    AddModes(s, 0.f, {{820.f, 0.03f, 0.4f}, {2150.f, 0.02f, 0.25f}}, 0.5f);
    s.FadeOut(0.05f);
    s.Normalise(0.7f);
    return s;
}

Signal PickUp(Rng& rng) {
    Signal s(kRate, 0.36f);
    // A cardboard crate grabbed and lifted.
    AddNoiseBand(s, 0.f, 0.25f, rng, 600.f, 3500.f, Points({0.f, 1.f, 0.6f, 0.3f, 0.f}), 0.35f);
    AddThump(s, 0.01f, 140.f, 90.f, 0.03f, 0.6f);
    // Two weaker knocks while the rustle lasts; the second is half as loud as the first.
    AddClick(s, 0.06f, rng, 900.f, 2.f, 0.3f, 0.01f);
    AddClick(s, 0.14f, rng, 1300.f, 2.f, 0.15f, 0.008f);
    s.FadeOut(0.05f);
    s.Normalise(0.6f);
    return s;
}

Signal ChangeWeapon(Rng& rng) {
    Signal s(kRate, 0.45f);
    // Cloth of the holster, then the tool clacking into the hand and locking.
    AddNoiseBand(s, 0.f, 0.2f, rng, 1000.f, 6000.f, Points({0.f, 1.f, 0.5f, 0.f}), 0.25f);
    // The clack and its ringing share the start time 0.2 s, exactly where the cloth noise ends.
    // The lock at 0.29 s is quieter and rings more briefly; move each click together with its
    // modes.
    AddClick(s, 0.2f, rng, 2800.f, 1.f, 0.9f, 0.003f);
    AddModes(s, 0.2f, {{1250.f, 0.05f, 0.4f}, {2730.f, 0.035f, 0.3f}, {4150.f, 0.02f, 0.2f}},
             0.6f);
    AddClick(s, 0.29f, rng, 3600.f, 1.f, 0.5f, 0.002f);
    AddModes(s, 0.29f, {{1900.f, 0.02f, 0.25f}}, 0.5f);
    s.FadeOut(0.04f);
    s.Normalise(0.7f);
    return s;
}

}  // namespace

// Only names and functions are stored; a sound is made when its function is called.
void AddInterfaceRecipes(RecipeList& out) {
    out.push_back({"ButtonClick", false, ButtonClick});
    out.push_back({"TabletSelect", false, TabletSelect});
    out.push_back({"FlashLight", false, FlashLight});
    out.push_back({"Switch", false, Switch});
    out.push_back({"PickUp", false, PickUp});
    out.push_back({"ChangeWeapon", false, ChangeWeapon});
}

}  // namespace gw::content
