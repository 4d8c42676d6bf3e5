/*
 * Turns a fixed list of named recipes into shared clips. Requests for a shared clip end in Get,
 * which returns the stored clip or finds the recipe, wraps it in a deferred clip, stores it and
 * registers it with the engine. The footstep, symptom, growl and detector helpers merely build a
 * name and pass it on. Load asks Get for every clip first and then has several threads make the
 * samples. Synthesise goes round the store and builds a separate clip each time.
 */
#include "game/content/SoundLibrary.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "game/content/SoundRecipes.h"

namespace gw {

namespace {

using content::RecipeList;
using content::SoundRecipe;

// Built on first use, so it does not depend on the order in which files are initialised.
// FindRecipe hands out pointers into this vector, and deferred clips keep them, so the list must
// never change once built.
const RecipeList& Recipes() {
    static const RecipeList recipes = [] {
        RecipeList list;
        content::AddInterfaceRecipes(list);
        content::AddWorldRecipes(list);
        content::AddToolRecipes(list);
        content::AddWeaponRecipes(list);
        content::AddBodyRecipes(list);
        content::AddMusicRecipes(list);
        return list;
    }();
    return recipes;
}

// Scans in list order, so if two recipes shared a name the earlier one would win.
const SoundRecipe* FindRecipe(std::string_view name) {
    for (const auto& r : Recipes())
        if (r.name == name) return &r;
    return nullptr;
}

AudioClipPtr Make(const SoundRecipe& recipe) {
    // The seed comes from the name alone, so renaming a recipe changes its random numbers, while
    // adding or reordering recipes does not.
    synth::Rng rng = synth::Rng::For(recipe.name);
    return recipe.make(rng).ToClip(recipe.name);
}

struct Store {
    // Recursive because Get holds it while it creates and registers a clip; a call back into Get
    // on the same thread then does not deadlock.
    std::recursive_mutex mutex;
    // The transparent std::less<> lets Get search with a string_view without building a string.
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};
Store& TheStore() {
    static Store store;
    return store;
}

// Scene files may name a clip before anything has asked the library for it.
const bool kResolverInstalled = [] {
    SetAudioClipResolver([](std::string_view name) { return SoundLibrary::Get(name); });
    return true;
}();

}  // namespace

void SoundLibrary::Register() {
    // The flag is still false only if another file's initialiser calls this before the one above
    // has run.
    if (!kResolverInstalled)
        SetAudioClipResolver([](std::string_view name) { return SoundLibrary::Get(name); });
}

void SoundLibrary::Load() {
    const RecipeList& recipes = Recipes();
    // Filled completely before the threads start, so they only read the vector.
    std::vector<AudioClipPtr> clips(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i) clips[i] = Get(recipes[i].name);
    // Every recipe stands alone (its own generator, its own buffers), so they are made side
    // by side; the samples do not depend on which thread made them.
    // Taken from the back of the list, where the long music and body sounds are.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < clips.size();) clips[clips.size() - 1 - k]->Make();
    };
    // hardware_concurrency may return 0; the clamp makes that 1, leaving no helpers and all the
    // work to the calling thread. With 16 cores there are 7 helpers plus the caller.
    unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < helpers; ++k) pool.emplace_back(work);
    work();
    // The threads use `next` and `clips` by reference, so they must finish before this function
    // returns.
    for (auto& t : pool) t.join();
}

AudioClipPtr SoundLibrary::Get(std::string_view name) {
    Store& store = TheStore();
    // Held from the lookup to the insertion, so two threads asking for the same new name get the
    // same clip.
    std::lock_guard lock(store.mutex);
    if (auto it = store.clips.find(name); it != store.clips.end()) return it->second;
    const SoundRecipe* recipe = FindRecipe(name);
    // A failed lookup is not remembered; asking again scans the list again.
    if (!recipe) return nullptr;
    // Made when first played (or asked for its length): a run that never plays a sound
    // never pays for it.
    AudioClipPtr clip = AudioClip::Deferred(recipe->name, [recipe] { return Make(*recipe); });
    store.clips.emplace(recipe->name, clip);
    RegisterAudioClip(clip);
    return clip;
}

bool SoundLibrary::IsLoop(std::string_view name) {
    const SoundRecipe* r = FindRecipe(name);
    return r && r->loop;
}

std::vector<std::string> SoundLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& r : Recipes()) names.push_back(r.name);
    return names;
}

AudioClipPtr SoundLibrary::Footstep(int surfaceIndex, int variant) {
    static const char* kSurfaces[] = {"Concrete", "Metal", "Grass", "Wood"};
    const char* surface = surfaceIndex >= 0 && surfaceIndex < 4 ? kSurfaces[surfaceIndex]
                                                                : kSurfaces[0];
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 3, then 3, while 5 gives 1, 5 and 1.
    int v = ((variant % kFootstepVariants) + kFootstepVariants) % kFootstepVariants;
    return Get(std::string("Footstep/") + surface + "/" + std::to_string(v));
}

std::vector<AudioClipPtr> SoundLibrary::Footsteps(FootstepSurface surface) {
    std::vector<AudioClipPtr> out;
    for (int v = 0; v < kFootstepVariants; ++v)
        out.push_back(Footstep(static_cast<int>(surface), v));
    return out;
}

namespace {
const char* SetName(SymptomSoundSet set) {
    switch (set) {
        case SymptomSoundSet::B: return "Wheeze";
        case SymptomSoundSet::C: return "Groan";
        case SymptomSoundSet::A:
        default: return "Cough";
    }
}
}  // namespace

// Builds names such as "Wheeze/Female/0". A name without a recipe would leave a null entry, so the
// result has kSymptomVariants entries either way.
std::vector<AudioClipPtr> SoundLibrary::SymptomSet(SymptomSoundSet set, bool female) {
    std::vector<AudioClipPtr> out;
    for (int v = 0; v < kSymptomVariants; ++v)
        out.push_back(Get(std::string(SetName(set)) + (female ? "/Female/" : "/Male/") +
                          std::to_string(v)));
    return out;
}

AudioClipPtr SoundLibrary::SymptomReference(SymptomSoundSet set) {
    return Get(std::string(SetName(set)) + "/Reference");
}

std::vector<AudioClipPtr> SoundLibrary::Growls() {
    std::vector<AudioClipPtr> out;
    for (int v = 0; v < kGrowls; ++v) out.push_back(Get("Growl/" + std::to_string(v)));
    return out;
}

AudioClipPtr SoundLibrary::DetectorTone(int signal) {
    static const char* kTones[] = {"DetectorNone", "DetectorWeak", "DetectorStrong"};
    return Get(kTones[std::clamp(signal, 0, 2)]);
}

// The clip is neither stored nor registered, so the one Get shares under the same name is
// unaffected.
AudioClipPtr SoundLibrary::Synthesise(std::string_view name) {
    const SoundRecipe* r = FindRecipe(name);
    return r ? Make(*r) : nullptr;
}

}  // namespace gw
