#pragma once
// Scene objects: a GameObject holds a Transform and any number of Components.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace gw {

class Scene;
class Transform;
class Collider;
class Engine;

/// Inside a component class: names the type for scene files and automation.
#define GW_COMPONENT(Type)                          \
public:                                             \
    static constexpr const char* kTypeName = #Type; \
    const char* TypeName() const override {         \
        return kTypeName;                           \
    }                                               \
                                                    \
private:

namespace detail {
struct CoreAccess;  // the core's own back door into the classes below
inline std::uint64_t moveCount = 0;

/// Remembers, per concrete component class, whether it is a T: GetComponent<T> asks once per
/// class with dynamic_cast and from then on looks the answer up by the class's type_info. For
/// a T beside the component classes (an interface a component also implements) it keeps where
/// the T part sits in the object: the same for every object of one class.
class TypeMatchTable {
public:
    /// 1 a match, 0 not, -1 not asked yet; `offset` gets the T part's place on a match.
    int Find(const std::type_info* type, std::ptrdiff_t* offset = nullptr) const {
        if (slots_.empty()) return -1;
        for (std::size_t i = Hash(type) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].type == type) {
                if (offset) *offset = slots_[i].offset;
                return slots_[i].match;
            }
            if (!slots_[i].type) return -1;
        }
    }
    void Insert(const std::type_info* type, bool match, std::ptrdiff_t offset = 0);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        int match = 0;
        std::ptrdiff_t offset = 0;
    };
    static std::size_t Hash(const std::type_info* t) {
        return (reinterpret_cast<std::uintptr_t>(t) >> 3) * 0x9E3779B97F4A7C15ull >> 32;
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0, used_ = 0;
};

/// `c` as a T, or null: dynamic_cast's answer, without its cost after the first time.
template <class T, class C>
T* ComponentCast(C* c) {
    if constexpr (!std::is_polymorphic_v<T>) {
        return dynamic_cast<T*>(c);
    } else if constexpr (!std::is_base_of_v<C, T>) {
        // Across to an interface: found once per class, then where its part sits.
        const std::type_info* type = &typeid(*c);
        static thread_local TypeMatchTable table;
        std::ptrdiff_t offset = 0;
        int match = table.Find(type, &offset);
        if (match < 0) {
            T* t = dynamic_cast<T*>(c);
            match = t ? 1 : 0;
            if (t) offset = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
            table.Insert(type, match != 0, offset);
            return t;
        }
        return match ? reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(c) + offset) : nullptr;
    } else {
        const std::type_info* type = &typeid(*c);
        if (type == &typeid(T)) return static_cast<T*>(c);
        // One table per thread: scenes are stepped on one thread, tests may run others.
        static thread_local TypeMatchTable table;
        int match = table.Find(type);
        if (match < 0) {
            match = dynamic_cast<T*>(c) ? 1 : 0;
            table.Insert(type, match != 0);
        }
        return match ? static_cast<T*>(c) : nullptr;
    }
}
}  // namespace detail
class Component;
void WakeComponent(Component* c);
void RegisterComponent(Component* c);
namespace detail {
template <class T>
struct ComponentRegistrar;
/// The per-frame hooks a component class may have: the engine calls only those.
enum HookBits : std::uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kAllHooks = 7
};
template <class T>
constexpr std::uint8_t HookMaskOf();
}  // namespace detail
void RetireComponent(Component* c);

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual const char* TypeName() const { return "Component"; }
    /// The component's serialised fields, in declaration order.
    virtual void Visit(FieldVisitor&) {}

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    /// Starts a routine owned by this component; it ends with the component or its object's
    /// deactivation. Returns an id for StopRoutine (0 when the routine finished at once).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    friend void WakeComponent(Component* c);
    friend void RetireComponent(Component* c);
    friend void RegisterComponent(Component* c);
    template <class T>
    friend struct detail::ComponentRegistrar;
    GameObject* gameObject_ = nullptr;
    // Which of Update, LateUpdate and FixedUpdate the class overrides (all, when not known).
    std::uint8_t hooks_ = detail::kAllHooks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable still owed
};

/// A number that grows with every move of any transform (see Transform::lastMoved).
inline std::uint64_t MoveCount() {
    return detail::moveCount;
}

class Transform final : public Component {
    GW_COMPONENT(Transform)
public:
    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = glm::normalize(q);
        Moved();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Moved();
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) {
        localRotation_ = math::Euler(e);
        Moved();
    }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return glm::inverse(rotation()) * d;
    }

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Finds a descendant by a slash-separated path of names ("Head/Eye").
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// Path from the scene root, "Root/Child/Leaf".
    std::string Path() const;

    /// MoveCount() as of the last move of this transform, or of one above it, that came after
    /// its world pose was last read: once position, rotation and scale have been read, any
    /// later change of them (or re-parenting) makes this greater than MoveCount() was then.
    /// Code that follows many transforms checks this instead of reading each pose.
    std::uint64_t lastMoved() const { return lastMoved_; }

private:
    // The world pose is kept from the last time it was asked for, per part, until this
    // transform or one above it moves. A part stale here is stale in every descendant too, so
    // marking a moved subtree stops where it finds everything stale already.
    enum Stale : std::uint8_t {
        kStaleMatrix = 1,
        kStaleRotation = 2,
        kStaleScale = 4,
        kAllStale = 7
    };
    void Moved() {
        lastMoved_ = ++detail::moveCount;
        if (stale_ != kAllStale) MarkSubtreeMoved(lastMoved_);
    }
    void MarkSubtreeMoved(std::uint64_t count);

    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    friend struct detail::CoreAccess;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldScale_{1};
    mutable std::uint8_t stale_ = kAllStale;
    std::uint64_t lastMoved_ = 0;
};

class GameObject final : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->Component::hooks_ = detail::HookMaskOf<T>();
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    /// Adds a component made by the registry from its type name (scene files).
    Component* AddComponentByName(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend struct detail::CoreAccess;
    void AttachComponent(std::unique_ptr<Component> component);
    void PropagateActive(bool wasActive);

    Scene* scene_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    // activeInHierarchy as of hierarchy generation activeGeneration_.
    mutable bool activeCached_ = true;
    mutable std::uint64_t activeGeneration_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (Transform* child : transform_->children())
        child->gameObject()->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* ResolveComponent(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return go->transform();
    } else {
        return go->GetComponent<T>();
    }
}

template <class T>
GameObject* RefSlotOf<T>::Target() const {
    T* t = ref_.Get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return t;
    } else {
        return t->gameObject();
    }
}

template <class T>
bool RefSlotOf<T>::Assign(GameObject* target) {
    if (!target) {
        ref_.Reset();
        return true;
    }
    T* resolved = ResolveComponent<T>(target);
    if (!resolved) return false;
    ref_ = Ref<T>(resolved);
    return true;
}

// Component registry: type name -> factory, for scene files.
using ComponentFactory = std::function<std::unique_ptr<Component>()>;
void RegisterComponentType(const char* typeName, ComponentFactory factory);
bool IsComponentTypeRegistered(std::string_view typeName);

namespace detail {
// A hook counts as overridden unless T's own is plainly Component's (an inaccessible or
// overloaded one counts too: then it is called as before).
template <class T, class = void>
struct MayOverrideUpdate : std::true_type {};
template <class T>
struct MayOverrideUpdate<
    T, std::enable_if_t<std::is_same_v<decltype(&T::Update), void (Component::*)()>>>
    : std::false_type {};
template <class T, class = void>
struct MayOverrideLateUpdate : std::true_type {};
template <class T>
struct MayOverrideLateUpdate<
    T, std::enable_if_t<std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>>>
    : std::false_type {};
template <class T, class = void>
struct MayOverrideFixedUpdate : std::true_type {};
template <class T>
struct MayOverrideFixedUpdate<
    T, std::enable_if_t<std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>>>
    : std::false_type {};

template <class T>
constexpr std::uint8_t HookMaskOf() {
    return static_cast<std::uint8_t>((MayOverrideUpdate<T>::value ? kHookUpdate : 0) |
                                     (MayOverrideLateUpdate<T>::value ? kHookLateUpdate : 0) |
                                     (MayOverrideFixedUpdate<T>::value ? kHookFixedUpdate : 0));
}

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar() {
        RegisterComponentType(T::kTypeName, [] {
            auto c = std::make_unique<T>();
            c->Component::hooks_ = HookMaskOf<T>();
            return std::unique_ptr<Component>(std::move(c));
        });
    }
};
}  // namespace detail

}  // namespace gw

/// In one source file per component type: makes the type loadable from scene files.
#define GW_REGISTER_COMPONENT(Type) static ::gw::detail::ComponentRegistrar<Type> gwRegistrar_##Type
