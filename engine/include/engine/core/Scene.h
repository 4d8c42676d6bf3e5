#pragma once
// Scenes own their objects. Scene files and prefabs are JSON in data/ (see SceneFile.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Objects without a parent, in creation order.
    void GetRootObjects(std::vector<GameObject*>& out) const;
    /// Finds an object by path from a root ("Root/Child"); a leading '/' is allowed.
    GameObject* Find(std::string_view path) const;
    /// First object (depth first, roots in order) with the given name anywhere in the scene.
    GameObject* FindByName(std::string_view name, bool includeInactive = true) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            o->GetComponents(out);
        }
    }
    std::size_t objectCount() const { return objects_.size(); }

    /// Moves an object (and its children) into this scene; used for objects that survive
    /// scene changes.
    void Adopt(GameObject* object);

    /// Engine use: retires and frees the object and its children at once.
    void DestroyNow(GameObject* object);
    /// Engine use: destroys every object (scene unload).
    void DestroyAll();

private:
    friend class Engine;
    friend class SceneManager;
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

/// Progress of an asynchronous scene load. The load reaches 0.9 and waits there while
/// allowSceneActivation is false; activation finishes it.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string sceneName;
};

class SceneManager {
public:
    /// The scene new objects go to and FindObjectOfType searches first.
    static Scene* GetActiveScene();
    /// Replaces the active scene at the end of this frame.
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Build index of a scene name: BootScene 0, MainMenuScene 1, GameScene 2; -1 otherwise.
    static int BuildIndexOf(std::string_view name);
    /// Keeps the object (a root) alive across scene changes.
    static void DontDestroyOnLoad(GameObject* object);
    /// The scene that holds objects kept across scene changes.
    static Scene* PersistentScene();

    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        if (Scene* s = GetActiveScene())
            if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
        if (Scene* p = PersistentScene()) return p->FindObjectOfType<T>(includeInactive);
        return nullptr;
    }
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
        if (Scene* s = GetActiveScene()) s->FindObjectsOfType(out, includeInactive);
        if (Scene* p = PersistentScene()) p->FindObjectsOfType(out, includeInactive);
    }
    /// Every T in the active and the persistent scene, inactive objects included, in the order
    /// FindObjectsOfType(out, true) gives. The list is found again only after the hierarchy
    /// changed, so a question asked every frame costs nothing while the scenes hold still; it
    /// stays valid until the next change.
    template <class T>
    static const std::vector<T*>& AllObjectsOfType() {
        struct Found {
            std::uint64_t generation = 0;
            const Scene* scenes[2] = {nullptr, nullptr};
            std::vector<T*> objects;
        };
        static thread_local Found found;
        const Scene* scenes[2] = {GetActiveScene(), PersistentScene()};
        if (found.generation != HierarchyGeneration() || found.scenes[0] != scenes[0] ||
            found.scenes[1] != scenes[1]) {
            found.objects.clear();
            FindObjectsOfType(found.objects, true);
            found.generation = HierarchyGeneration();
            found.scenes[0] = scenes[0];
            found.scenes[1] = scenes[1];
        }
        return found.objects;
    }
    /// Finds an object by path or name in the active scene, then in the persistent one.
    static GameObject* Find(std::string_view pathOrName);
};

/// Destroys the object (with its children) or component at the end of the frame, or after
/// `delay` seconds of game time. Handles to it resolve to null at once.
void Destroy(Object* target, float delay = 0.f);

/// Creates a copy of a prefab file (path relative to data/, e.g. "prefabs/Crate.json") under
/// `parent` (null: scene root of the active scene). Returns null and logs on a load error.
GameObject* Instantiate(std::string_view prefabPath, Transform* parent = nullptr);

/// A GameObject with the given components made in code, for tests and generated content.
GameObject* CreateObject(std::string name, Transform* parent = nullptr);

}  // namespace gw
