/*
 * Owns the game objects of a scene, finds and destroys them, and swaps one scene for another. A
 * Scene holds its objects in one flat list, while the tree lives in the transforms, so moving or
 * destroying an object must update both. Destroy and the scene manager's load calls only record
 * requests in the engine state; ProcessDestroyQueue and ProcessSceneLoads carry them out later, so
 * code inside a scene is not freed while it makes the request. Objects that must outlive a swap
 * move to a second, persistent scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <fstream>

#include "EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

namespace gw {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string objectName, Transform* parent) {
    auto go = std::make_unique<GameObject>(this, std::move(objectName));
    GameObject* raw = go.get();
    // The list owns the object through a pointer, so raw stays valid when the list grows or is
    // reordered.
    objects_.push_back(std::move(go));
    TouchHierarchy();
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

// Appends to out without clearing it, and leaves out objects already marked destroyed.
void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && !o->transform()->parent()) out.push_back(o.get());
}

// Resolves a path from a root downwards: "/A/B/C" becomes root name "A" and rest "B/C", and
// Transform::Find takes the rest. Leading slashes make no difference here.
GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& o : objects_) {
        if (o->IsDestroyed() || o->transform()->parent() || o->name != rootName) continue;
        if (rest.empty()) return o.get();
        // Roots may share a name, so a miss below this one goes on to the next.
        if (Transform* t = o->transform()->Find(rest)) return t->gameObject();
    }
    return nullptr;
}

namespace {
// Depth-first search in which a parent is tested before its children. An object that is destroyed,
// or inactive when those are excluded, hides its whole subtree from the search.
GameObject* FindByNameIn(Transform* t, std::string_view name, bool includeInactive) {
    GameObject* go = t->gameObject();
    if (go->IsDestroyed() || (!includeInactive && !go->activeSelf())) return nullptr;
    if (go->name == name) return go;
    for (Transform* c : t->children())
        if (GameObject* hit = FindByNameIn(c, name, includeInactive)) return hit;
    return nullptr;
}
}  // namespace

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->transform()->parent()) continue;
        if (GameObject* hit = FindByNameIn(o->transform(), name, includeInactive)) return hit;
    }
    return nullptr;
}

// Hands a whole subtree over to this scene. Only ownership and the scene pointer change; the
// parent links stay as they are, so the walk can still read the children of an object that has
// already moved.
void Scene::Adopt(GameObject* object) {
    if (!object || object->scene_ == this) return;
    Scene* from = object->scene_;
    std::vector<Transform*> stack{object->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto owned = from->Release(t->gameObject())) {
            detail::CoreAccess::SetScene(owned.get(), this);
            objects_.push_back(std::move(owned));
        }
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

// Takes the object out of the list without destroying it. The caller becomes the owner, and
// dropping the result frees the object; null means this scene did not hold it.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    TouchHierarchy();
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->get() == object) {
            auto owned = std::move(*it);
            objects_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

namespace {
// Lists parents before their children, an order that DestroyNow reverses to retire children first.
void Collect(Transform* t, std::vector<GameObject*>& out) {
    out.push_back(t->gameObject());
    for (Transform* c : t->children()) Collect(c, out);
}
}  // namespace

// Destroys an object and its subtree at once, in fixed stages: mark everything, retire the
// components, cut the links, then free the memory. Each stage relies on the earlier ones, so
// callbacks run while all objects of the subtree still exist.
void Scene::DestroyNow(GameObject* object) {
    TouchHierarchy();
    std::vector<GameObject*> subtree;
    Collect(object->transform(), subtree);
    for (GameObject* go : subtree) go->MarkDestroyed();
    // Children first, so a parent's OnDestroy still sees a consistent hierarchy above it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        for (auto& c : detail::CoreAccess::Components(go)) {
            // The transform is passed over because the steps below still need it to unlink the
            // subtree.
            if (c.get() == go->transform()) continue;
            c->MarkDestroyed();
            RetireComponent(c.get());
        }
    }
    if (Transform* p = object->transform()->parent()) {
        // The surviving parent must drop its pointer to this child before the child is freed.
        auto& siblings = detail::CoreAccess::Children(p);
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->transform()),
                       siblings.end());
        detail::CoreAccess::Parent(object->transform()) = nullptr;
    }
    // With the links inside the subtree cut as well, no transform there points at another when
    // they are freed.
    for (GameObject* go : subtree) {
        detail::CoreAccess::Parent(go->transform()) = nullptr;
        detail::CoreAccess::Children(go->transform()).clear();
        detail::CoreAccess::Moved(go->transform());
    }
    // Doomed objects are moved out first and freed after the erase, so no destructor runs while
    // objects_ is being compacted.
    std::vector<std::unique_ptr<GameObject>> doomed;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](std::unique_ptr<GameObject>& o) {
                                      if (std::find(subtree.begin(), subtree.end(), o.get()) ==
                                          subtree.end())
                                          return false;
                                      doomed.push_back(std::move(o));
                                      return true;
                                  }),
                   objects_.end());
    doomed.clear();
    TouchHierarchy();
}

void Scene::DestroyAll() {
    std::vector<GameObject*> roots;
    GetRootObjects(roots);
    for (GameObject* r : roots) DestroyNow(r);
    // Takes what the loop passed over, such as objects already marked destroyed, which
    // GetRootObjects leaves out.
    objects_.clear();
}

// ---- free functions ----
void Destroy(Object* target, float delay) {
    if (!target || target->IsDestroyed() || !Engine::HasCurrent()) return;
    auto& st = Engine::Current().state();
    if (delay <= 0) {
        // Handles see it gone at once; the memory goes at the end of the frame.
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            std::vector<GameObject*> subtree;
            Collect(go->transform(), subtree);
            st.destroyQueue.push_back({Ref<Object>(target), target, st.time});
            for (GameObject* g : subtree) {
                g->MarkDestroyed();
                for (auto& c : detail::CoreAccess::Components(g)) c->MarkDestroyed();
            }
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            // Destroying a transform on its own is ignored without an error.
            if (dynamic_cast<Transform*>(c)) return;  // a transform goes with its object
            st.destroyQueue.push_back({Ref<Object>(target), target, st.time});
            c->MarkDestroyed();
        }
        return;
    }
    // With a delay the target is not marked yet; it stays usable until the queue reaches its time.
    st.destroyQueue.push_back({Ref<Object>(target), target, st.time + delay});
}

void ProcessDestroyQueue(Engine::State& st) {
    // OnDestroy may destroy more; keep going until nothing due is left.
    for (int guard = 0; guard < 64; ++guard) {
        bool any = false;
        // Callbacks may append to the queue, so the size is read again each round and entry is not
        // used after they run.
        for (std::size_t i = 0; i < st.destroyQueue.size(); ++i) {
            auto& entry = st.destroyQueue[i];
            if (!entry.raw || entry.at > st.time + 1e-9) continue;
            Object* raw = entry.raw;
            // Clearing raw marks the entry as handled; the erase after the loop removes such
            // entries.
            entry.raw = nullptr;
            // The life token tells whether the memory still exists.
            if (*raw->LifeToken() == nullptr) continue;
            any = true;
            if (auto* go = dynamic_cast<GameObject*>(raw)) {
                if (go->scene()) go->scene()->DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(raw)) {
                GameObject* owner = c->gameObject();
                c->MarkDestroyed();
                // Must come before the erase below, which frees the component.
                RetireComponent(c);
                auto& list = detail::CoreAccess::Components(owner);
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                           list.end());
                TouchHierarchy();
            }
        }
        st.destroyQueue.erase(std::remove_if(st.destroyQueue.begin(), st.destroyQueue.end(),
                                             [](const Engine::State::PendingDestroy& p) { return !p.raw; }),
                              st.destroyQueue.end());
        if (!any) break;
    }
}

// ---- scene manager ----
namespace {
// Creates an empty scene on demand, so callers get a valid scene even before the first load.
Scene& EnsureActive(Engine::State& st) {
    if (!st.activeScene) st.activeScene = std::make_unique<Scene>("Untitled", -1);
    return *st.activeScene;
}
}  // namespace

Scene* SceneManager::GetActiveScene() {
    auto& st = Engine::Current().state();
    return &EnsureActive(st);
}

// Null until DontDestroyOnLoad has been called for the first time.
Scene* SceneManager::PersistentScene() { return Engine::Current().state().persistentScene.get(); }

int SceneManager::BuildIndexOf(std::string_view name) {
    if (name == "BootScene") return 0;
    if (name == "MainMenuScene") return 1;
    if (name == "GameScene") return 2;
    return -1;
}

// Only stores the name. A second call before the swap replaces the first, and an empty name
// requests nothing.
void SceneManager::LoadScene(std::string_view name) {
    Engine::Current().state().pendingSceneLoad = std::string(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto& st = Engine::Current().state();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    st.asyncLoad = op;
    st.asyncParsed = false;
    return op;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    auto& st = Engine::Current().state();
    // The whole tree moves, even when the caller passes a child deep inside it.
    Transform* root = object->transform()->root();
    if (!st.persistentScene) st.persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    st.persistentScene->Adopt(root->gameObject());
}

// Tries the text as a path from the roots of both scenes, active scene first. Only text without a
// slash is then searched as a name at any depth.
GameObject* SceneManager::Find(std::string_view pathOrName) {
    auto& st = Engine::Current().state();
    for (Scene* s : {st.activeScene.get(), st.persistentScene.get()}) {
        if (!s) continue;
        if (GameObject* g = s->Find(pathOrName)) return g;
    }
    if (pathOrName.find('/') != std::string_view::npos) return nullptr;
    for (Scene* s : {st.activeScene.get(), st.persistentScene.get()}) {
        if (!s) continue;
        if (GameObject* g = s->FindByName(pathOrName)) return g;
    }
    return nullptr;
}

namespace {
// A name ending in .json is taken as a path as it stands; "GameScene" becomes
// scenes/GameScene.json below the content directory.
std::filesystem::path ScenePath(const Engine& engine, const std::string& name) {
    std::filesystem::path p(name);
    if (p.extension() == ".json") return p;
    return engine.config().contentDir / "scenes" / (name + ".json");
}

bool ReadJsonFile(const std::filesystem::path& path, Json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot open file";
        return false;
    }
    out = ParseJsonStream(in);
    if (out.is_discarded()) {
        error = path.string() + ": not valid JSON (or nested more than " + std::to_string(kMaxJsonDepth) +
                " deep)";
        return false;
    }
    return true;
}

void SwapInScene(Engine& engine, Engine::State& st, const std::string& name, const Json* doc) {
    if (st.activeScene) {
        // Listeners are told while the old objects still exist.
        engine.NotifySceneUnloading(*st.activeScene);
        st.activeScene->DestroyAll();
        st.activeScene.reset();
    }
    std::filesystem::path path = ScenePath(engine, name);
    std::string sceneName = path.stem().string();
    st.activeScene = std::make_unique<Scene>(sceneName, SceneManager::BuildIndexOf(sceneName));
    std::string error;
    // A document parsed earlier by the async path is used directly; null means read the file now.
    bool ok = doc ? LoadSceneJson(*doc, path.string(), *st.activeScene, error)
                  : LoadSceneFile(path, *st.activeScene, error);
    if (!ok) engine.Fail(error);
}
}  // namespace

// An async load takes at least two calls: one parses the file and sets progress to 0.9, a later
// one swaps the scene once activation is allowed. A plain load does both in one call.
void ProcessSceneLoads(Engine& engine, Engine::State& st) {
    if (auto op = st.asyncLoad) {
        if (!st.asyncParsed) {
            std::string error;
            if (!ReadJsonFile(ScenePath(engine, op->sceneName), st.asyncDoc, error)) {
                st.asyncLoad.reset();
                engine.Fail(error);
                return;
            }
            st.asyncParsed = true;
            op->progress = 0.9f;
        } else if (op->allowSceneActivation) {
            // The request is taken out of the state before the swap, so that a new async load
            // started by the incoming scene is not wiped out.
            Json doc = std::move(st.asyncDoc);
            st.asyncLoad.reset();
            st.asyncParsed = false;
            SwapInScene(engine, st, op->sceneName, &doc);
            op->progress = 1.f;
            op->isDone = true;
        }
    }
    if (!st.pendingSceneLoad.empty()) {
        std::string name = std::move(st.pendingSceneLoad);
        st.pendingSceneLoad.clear();
        SwapInScene(engine, st, name, nullptr);
    }
}

GameObject* CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    return scene->CreateGameObject(std::move(name), parent);
}

GameObject* Instantiate(std::string_view prefabPath, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    std::filesystem::path path(prefabPath);
    if (path.is_relative()) path = engine.config().contentDir / path;
    std::string error;
    GameObject* go = InstantiatePrefabFile(path, *scene, parent, error);
    if (!go) LogError(error);
    return go;
}

}  // namespace gw
