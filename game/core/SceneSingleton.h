#pragma once
// Access to the one manager of a type in the running scenes. The first access finds the
// manager (active scene first, then the objects kept across scene changes, inactive ones
// included so a switched-off manager is never duplicated); when there is none and an engine
// runs, it makes an empty object named after the type and adds the manager to it. The slot
// is a weak handle, so after a scene change the next access finds the new scene's manager.
// Managers never register themselves.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace gw {

template <class T>
class SceneSingleton {
public:
    static T* Instance() {
        if (T* live = slot_.Get()) return live;
        if (!Engine::HasCurrent()) return nullptr;
        T* found = SceneManager::FindObjectOfType<T>(true);
        if (!found) found = CreateObject(T::kTypeName)->template AddComponent<T>();
        slot_ = Ref<T>(found);
        return found;
    }

    /// The manager if one exists, without creating one. For code that runs while a scene is
    /// being torn down, where a fresh manager would be created only to be destroyed.
    static T* Existing() {
        if (T* live = slot_.Get()) return live;
        if (!Engine::HasCurrent()) return nullptr;
        T* found = SceneManager::FindObjectOfType<T>(true);
        if (found) slot_ = Ref<T>(found);
        return found;
    }

private:
    inline static Ref<T> slot_;
};

}  // namespace gw
