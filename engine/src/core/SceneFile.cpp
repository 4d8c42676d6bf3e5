/*
 * Builds game objects from scene and prefab JSON. RunLoad wraps each load: a Loader creates
 * objects and reads their fields, a second visit over the same fields fills in object references,
 * and only then are the new components woken. References need that second visit because they may
 * name objects that appear later in the file. The first error stops the load, and the objects made
 * so far are destroyed again. Prefabs go through the same path, with references resolved against
 * their own root first.
 */
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <fstream>

#include "EngineState.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

namespace gw {

namespace {

// Fields to visit again once the objects exist. json points into the parsed document, which must
// stay alive and unchanged until ResolveFrom has run; objectPath serves error messages.
struct PendingFields {
    Component* component;
    const Json* json;
    std::string objectPath;
};

/// One file being loaded: its objects, their fields waiting for references, its errors.
struct Loader {
    Loader(std::string l, Scene& s) : label(std::move(l)), scene(s) {}
    std::string label;
    Scene& scene;
    Transform* prefabRoot = nullptr;      // set while loading a prefab
    Transform* externalParent = nullptr;  // where an instantiated prefab goes
    std::vector<PendingFields> pending;
    std::vector<GameObject*> created;  // roots made by this load
    std::string error;
    // Counts prefabs being loaded inside one another, while objectDepth counts objects.
    int depth = 0;
    int objectDepth = 0;  // objects being loaded inside one another

    bool Failed() const { return !error.empty(); }
    void Fail(const std::string& objectPath, const std::string& what) {
        // Keeps the first error only, since later ones may just follow from it.
        if (error.empty()) error = label + ": object '" + objectPath + "': " + what;
    }

    bool ReadTransform(const Json& j, GameObject* go, const std::string& path) {
        JsonReader r(j, true);
        // Starting from the current transform gives omitted fields a value to fall back on: for a
        // prefab instance, the one from the prefab. Nothing is written back if a field is invalid.
        Vector3 position = go->transform()->localPosition();
        Quaternion rotation = go->transform()->localRotation();
        Vector3 scale = go->transform()->localScale();
        r.Value("position", position);
        r.Value("rotation", rotation);
        r.Value("scale", scale);
        if (!r.ok()) {
            Fail(path, r.error());
            return false;
        }
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalRotation(rotation);
        go->transform()->SetLocalScale(scale);
        return true;
    }

    // Guards the recursion: it refuses to go on after an error or beyond the nesting limit, and
    // LoadObjectFields does the work.
    GameObject* LoadObject(const Json& j, Transform* parent) {
        if (Failed()) return nullptr;
        std::string parentPath = parent ? parent->Path() + "/" : "";
        if (!j.is_object()) {
            Fail(parentPath + "?", "expected an object");
            return nullptr;
        }
        // Children within children, prefabs included: each level costs stack.
        if (objectDepth >= kMaxJsonDepth) {
            Fail(parentPath + "?",
                 "objects nest more than " + std::to_string(kMaxJsonDepth) + " deep");
            return nullptr;
        }
        ++objectDepth;
        GameObject* made = LoadObjectFields(j, parent, parentPath);
        --objectDepth;
        return made;
    }

    // Applies the fields in a fixed order, whatever their order in the file: prefab or new object,
    // tag, layer, transform, components, overrides, children, active. Later steps build on earlier
    // ones, so overrides find the components they change. On failure it returns null and leaves
    // the cleanup to RunLoad.
    GameObject* LoadObjectFields(const Json& j, Transform* parent, const std::string& parentPath) {
        // Checked first because value() below throws when the member has another type.
        if (j.contains("name") && !j["name"].is_string()) {
            Fail(parentPath + "?", "field 'name': expected a string");
            return nullptr;
        }
        std::string name = j.value("name", std::string("GameObject"));
        std::string path = parentPath + name;
        static const char* kKeys[] = {"name",     "tag",      "layer",    "active",
                                      "position", "rotation", "scale",    "components",
                                      "children", "prefab",   "overrides"};
        // A misspelled field is an error instead of being ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) {
                Fail(path, "unknown field '" + it.key() + "'");
                return nullptr;
            }
        }
        GameObject* go = nullptr;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) {
                Fail(path, "field 'prefab': expected a file path");
                return nullptr;
            }
            go = LoadPrefabInstance(j["prefab"].get<std::string>(), parent, path);
            if (!go) return nullptr;
            // Without a name of its own, the instance keeps the name given in the prefab.
            if (j.contains("name")) go->name = name;
        } else {
            go = scene.CreateGameObject(name, parent);
        }
        // Registered before further fields are read, so a failure below still gets cleaned up. The
        // search avoids duplicates: for a prefab instance the inner LoadObject has already added
        // the same object, and RunLoad must not destroy it twice.
        if ((!parent || parent == externalParent) &&
            std::find(created.begin(), created.end(), go) == created.end())
            created.push_back(go);
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return Fail(path, "field 'tag': expected a string"), nullptr;
            go->tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 ||
                j["layer"].get<int>() > 31)
                return Fail(path, "field 'layer': expected an integer 0-31"), nullptr;
            go->layer = j["layer"].get<int>();
        }
        if (!ReadTransform(j, go, path)) return nullptr;
        if (j.contains("components")) {
            if (!j["components"].is_array())
                return Fail(path, "field 'components': expected a list"), nullptr;
            for (const Json& cj : j["components"]) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    Fail(path, "a component without a \"type\"");
                    return nullptr;
                }
                std::string type = cj["type"].get<std::string>();
                // An object already has its transform, so this entry edits that one instead of
                // adding another.
                Component* c = type == "Transform" ? go->transform() : go->AddComponentByName(type);
                if (!c) {
                    Fail(path, "unknown component '" + type + "'");
                    return nullptr;
                }
                if (!ApplyFields(c, cj, path)) return nullptr;
            }
        }
        if (j.contains("overrides")) {
            const Json& ov = j["overrides"];
            if (!ov.is_object())
                return Fail(path, "field 'overrides': expected an object"), nullptr;
            for (auto it = ov.begin(); it != ov.end(); ++it) {
                Component* target = nullptr;
                // There is no early exit, so with two components of the same type the last one
                // receives the override.
                for (auto& c : go->components())
                    if (it.key() == c->TypeName()) target = c.get();
                if (!target) {
                    Fail(path, "overrides: no component '" + it.key() + "'");
                    return nullptr;
                }
                if (!ApplyFields(target, *it, path)) return nullptr;
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array())
                return Fail(path, "field 'children': expected a list"), nullptr;
            for (const Json& child : j["children"])
                if (!LoadObject(child, go->transform())) return nullptr;
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                return Fail(path, "field 'active': expected true or false"), nullptr;
            // Only false has an effect; true leaves the object as it is.
            if (!j["active"].get<bool>()) go->SetActive(false);
        }
        return go;
    }

    // First visit, without a resolver: sets the plain values and rejects fields the component did
    // not read. "type" is exempt because the loader reads it itself.
    bool ApplyFields(Component* c, const Json& cj, const std::string& path) {
        JsonReader r(cj, true);
        c->Visit(r);
        if (!r.ok()) {
            Fail(path, std::string(c->TypeName()) + ": " + r.error());
            return false;
        }
        auto extra = r.UnconsumedMembers({"type"});
        if (!extra.empty()) {
            Fail(path, std::string(c->TypeName()) + ": unknown field '" + extra[0] + "'");
            return false;
        }
        // Queued in load order. An object's overrides come after its components, so they also win
        // in the second visit.
        pending.push_back({c, &cj, path});
        return true;
    }

    // Creates an instance of a prefab file, parsing the file only if it is not cached yet. The
    // cached document also keeps the pointers in pending valid while the instance loads.
    GameObject* LoadPrefabInstance(const std::string& file, Transform* parent,
                                   const std::string& path) {
        auto& st = Engine::Current().state();
        std::filesystem::path full = Engine::Current().config().contentDir / file;
        auto it = st.prefabCache.find(full.string());
        if (it == st.prefabCache.end()) {
            std::ifstream in(full);
            if (!in) {
                Fail(path, "prefab '" + file + "' cannot be opened");
                return nullptr;
            }
            Json doc = ParseJsonStream(in);
            if (doc.is_discarded() || !doc.is_object() || !doc.contains("root")) {
                Fail(path, "prefab '" + file + "' is not a prefab file");
                return nullptr;
            }
            it = st.prefabCache.emplace(full.string(), std::move(doc)).first;
        }
        // Sixteen nested prefabs load and a seventeenth fails, so a prefab that contains itself
        // ends in an error.
        if (++depth > 16) {
            Fail(path, "prefab '" + file + "' nests too deeply");
            return nullptr;
        }
        // Errors inside the prefab name the prefab file.
        std::string outerLabel = label;
        label = full.string();
        Transform* outerRoot = prefabRoot;
        // Entries from here on belong to this prefab; those before it wait for the enclosing file.
        std::size_t firstPending = pending.size();
        GameObject* go = LoadObject(it->second["root"], parent);
        // References inside the prefab resolve against its own root.
        if (go) {
            prefabRoot = go->transform();
            // Done before returning, because the caller applies its overrides next. Resolving
            // later would visit the prefab's fields again after the overrides.
            ResolveFrom(firstPending);
        }
        prefabRoot = outerRoot;
        label = outerLabel;
        --depth;
        return Failed() ? nullptr : go;
    }

    // Inside a prefab, "Body/Hand" is looked up below the prefab root first and an empty path
    // means the root itself. A leading slash skips that step. What is not found there is searched
    // in the scene being loaded, then through SceneManager.
    bool Resolve(const std::string& refPath, GameObject*& out) {
        std::string p = refPath;
        if (prefabRoot && (p.empty() || p[0] != '/')) {
            if (p.empty()) {
                out = prefabRoot->gameObject();
                return true;
            }
            if (Transform* t = prefabRoot->Find(p)) {
                out = t->gameObject();
                return true;
            }
        }
        out = scene.Find(p);
        if (!out) out = SceneManager::Find(p);
        return out != nullptr;
    }

    void ResolveFrom(std::size_t first) {
        for (std::size_t i = first; i < pending.size() && !Failed(); ++i) {
            PendingFields& pf = pending[i];
            JsonReader r(*pf.json, true);
            r.SetResolver(
                [this](const std::string& p, GameObject*& out) { return Resolve(p, out); });
            pf.component->Visit(r);
            if (!r.ok())
                Fail(pf.objectPath, std::string(pf.component->TypeName()) + ": " + r.error());
        }
        // Drops the handled entries, so an enclosing load does not visit them again.
        pending.resize(first);
    }
};

// Runs body with a fresh Loader and makes the load all or nothing: either the objects are wired
// and woken, or the ones it created are destroyed and error is set.
template <class Body>
bool RunLoad(Scene& scene, const std::string& label, Transform* externalParent, Body body,
             std::string& error) {
    auto& st = Engine::Current().state();
    std::vector<Component*> toWake;
    std::vector<Component*>* outerSink = st.awakeSink;
    // New components collect in toWake instead of waking at once, when their references would
    // still be unset.
    st.awakeSink = &toWake;
    Loader loader(label, scene);
    loader.externalParent = externalParent;
    try {
        body(loader);
    } catch (const Json::exception& e) {
        // A value of the wrong kind that no check above caught: a load error, never a crash.
        if (!loader.Failed()) loader.Fail("?", e.what());
    }
    if (!loader.Failed()) loader.ResolveFrom(0);
    // Restored before anything is destroyed or woken, so components created by that code do not
    // land in this load's list.
    st.awakeSink = outerSink;
    if (loader.Failed()) {
        // Destroying the roots takes their subtrees with them.
        for (GameObject* go : loader.created) scene.DestroyNow(go);
        error = loader.error;
        return false;
    }
    // Everything of the file exists and is wired: wake in creation order.
    for (Component* c : toWake) {
        // A load inside another one passes its components on, and the outermost load wakes them.
        if (outerSink)
            outerSink->push_back(c);
        else
            WakeComponent(c);
    }
    return true;
}

}  // namespace

// "objects" is the only top-level field accepted. doc must outlive the call, since the loader
// keeps pointers into it.
bool LoadSceneJson(const Json& doc, const std::string& label, Scene& scene, std::string& error) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = label + ": a scene file needs an \"objects\" list";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects") {
            error = label + ": unknown field '" + it.key() + "'";
            return false;
        }
    }
    return RunLoad(
        scene, label, nullptr,
        [&](Loader& l) {
            for (const Json& o : doc["objects"])
                if (!l.LoadObject(o, nullptr)) break;
        },
        error);
}

bool LoadSceneFile(const std::filesystem::path& file, Scene& scene, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open scene file";
        return false;
    }
    Json doc = ParseJsonStream(in);
    if (doc.is_discarded()) {
        error = file.string() + ": not valid JSON (or nested more than " +
                std::to_string(kMaxJsonDepth) + " deep)";
        return false;
    }
    return LoadSceneJson(doc, file.string(), scene, error);
}

GameObject* InstantiatePrefabFile(const std::filesystem::path& file, Scene& scene,
                                  Transform* parent, std::string& error) {
    GameObject* root = nullptr;
    std::filesystem::path content = Engine::Current().config().contentDir;
    // LoadPrefabInstance joins its path to the content directory, so an absolute path is made
    // relative first: with content in /game, /game/prefabs/Door.json becomes prefabs/Door.json.
    std::string rel =
        file.is_absolute() ? std::filesystem::relative(file, content).string() : file.string();
    bool ok = RunLoad(
        scene, file.string(), parent,
        [&](Loader& l) { root = l.LoadPrefabInstance(rel, parent, file.stem().string()); }, error);
    return ok ? root : nullptr;
}

}  // namespace gw
