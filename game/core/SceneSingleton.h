#pragma once
// Access to the one scene-wide object of a type in the running scenes: the active scene
// first, then the objects kept across scene changes, inactive ones included so a switched-off
// object is never taken for a missing one. The slot is a weak handle, so after a scene change
// the next access finds the new scene's object. Nothing is ever made on the fly: a scene
// without the object answers null (and Instance logs it once), and the game scene refuses to
// load without the objects the game reaches (GameFlow's scene check). Objects never register
// themselves.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace gw {

template <class T>
class SceneSingleton {
public:
    /// The object, or null with a logged error when the scenes hold none.
    static T* Instance() {
        if (T* found = Existing()) return found;
        if (Engine::HasCurrent() && !missingLogged_) {
            missingLogged_ = true;
            LogError(std::string("no ") + T::kTypeName + " in the scene");
        }
        return nullptr;
    }

    /// The object, or null without a word: for code where its absence is expected (a scene
    /// being torn down, the menus, small test scenes).
    static T* Existing() {
        if (T* live = slot_.Get()) return live;
        if (!Engine::HasCurrent()) return nullptr;
        T* found = SceneManager::FindObjectOfType<T>(true);
        if (found) {
            slot_ = Ref<T>(found);
            missingLogged_ = false;
        }
        return found;
    }

private:
    inline static Ref<T> slot_;
    inline static bool missingLogged_ = false;
};

}  // namespace gw
