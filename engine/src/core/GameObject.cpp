/*
 * Makes components by type name, takes them through their lifecycle, switches objects on and off,
 * and works out transforms in the tree. An added component is registered for its per-frame hooks
 * and then woken, or queued if an awake sink is set. Two caches save walking up the tree: activity
 * is remembered until the hierarchy generation changes, and world poses until MarkSubtreeMoved
 * flags them stale. Code that changes activeSelf_ or parent_ must therefore also call
 * TouchHierarchy, and a change of pose must mark the subtree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <map>

#include "EngineState.h"
#include "engine/core/Scene.h"

namespace gw {

// ---- registry ----
namespace {
std::map<std::string, ComponentFactory, std::less<>>& Registry() {
    static std::map<std::string, ComponentFactory, std::less<>> registry;
    return registry;
}
}  // namespace

void RegisterComponentType(const char* typeName, ComponentFactory factory) {
    Registry()[typeName] = std::move(factory);
}

bool IsComponentTypeRegistered(std::string_view typeName) {
    return Registry().find(typeName) != Registry().end();
}

// ---- GetComponent's answers ----
void detail::TypeMatchTable::Insert(const std::type_info* type, bool match, std::ptrdiff_t offset) {
    // At most half the slots are filled, so the probe below meets an empty one and ends. With 32
    // types in 64 slots, the next Insert grows the table to 128. The size stays a power of two
    // because the mask is size - 1, and old entries are inserted again as their place depends on
    // that mask.
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        mask_ = slots_.size() - 1;
        used_ = 0;
        for (const Slot& s : old)
            if (s.type) Insert(s.type, s.match != 0, s.offset);
    }
    std::size_t i = Hash(type) & mask_;
    while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask_;
    if (!slots_[i].type) ++used_;
    slots_[i] = {type, match ? 1 : 0, offset};
}

// ---- component lifecycle plumbing ----
void RegisterComponent(Component* c) {
    auto& st = Engine::Current().state();
    st.unstarted.push_back(c);
    if (c->hooks_ & detail::kHookUpdate) st.updaters.push_back(c);
    if (c->hooks_ & detail::kHookLateUpdate) st.lateUpdaters.push_back(c);
    if (c->hooks_ & detail::kHookFixedUpdate) st.fixedUpdaters.push_back(c);
}

// Awake needs the object to be active but not the component to be enabled. On an inactive object
// it is left to PropagateActive.
void WakeComponent(Component* c) {
    GameObject* go = c->gameObject();
    if (c->IsDestroyed() || c->awoken_ || !go->activeInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    // Everything is checked afresh, since Awake may have destroyed or disabled the component or
    // deactivated its object. It may also have toggled the component, in which case SetEnabled has
    // already called OnEnable.
    if (!c->IsDestroyed() && c->enabled_ && go->activeInHierarchy() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

// Callbacks match what the component has been through: no OnDisable without an OnEnable, no
// OnDestroy without an Awake. Each flag is cleared before its callback, so one that leads back
// here does not run twice.
void RetireComponent(Component* c) {
    c->StopAllRoutines();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    auto& st = Engine::Current().state();
    for (auto* list : {&st.unstarted, &st.updaters, &st.lateUpdaters, &st.fixedUpdaters}) {
        auto it = std::find(list->begin(), list->end(), c);
        if (it != list->end()) {
            *it = nullptr;
            st.componentsDirty = true;
        }
    }
}

// ---- Component ----
Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && !IsDestroyed() && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    TouchHierarchy();
    // Before Awake, or on an inactive object, only the flag is stored; WakeComponent or
    // PropagateActive reads it later.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (value && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

// ---- GameObject ----
GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {
    // The transform is put in directly, not through AttachComponent: it joins none of the
    // per-frame lists and counts as awake from the start, and PropagateActive passes over it.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->awoken_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children and components are retired by the scene before the object is freed.
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    const std::uint64_t now = HierarchyGeneration();
    if (activeGeneration_ == now) return activeCached_;
    bool active = activeSelf_;
    if (active)
        if (const Transform* p = transform_->parent())
            active = p->gameObject()->activeInHierarchy();
    activeCached_ = active;
    activeGeneration_ = now;
    return active;
}

namespace {
void CollectSubtree(Transform* t, std::vector<GameObject*>& out) {
    out.push_back(t->gameObject());
    for (Transform* c : t->children()) CollectSubtree(c, out);
}
}  // namespace

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Read before the switch flips, so PropagateActive can tell whether anything changed: under an
    // inactive parent both answers are false and no callback runs.
    bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    TouchHierarchy();
    PropagateActive(wasActive);
}

void GameObject::PropagateActive(bool wasActive) {
    bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) return;
    // Collected up front, parents before children, because callbacks may rearrange the tree while
    // it is being visited.
    std::vector<GameObject*> subtree;
    CollectSubtree(transform_, subtree);
    for (GameObject* go : subtree) {
        if (go->IsDestroyed()) continue;
        // Only objects whose own hierarchy state flips (children may be inactive themselves).
        if (nowActive && !go->activeInHierarchy()) continue;
        if (!nowActive && go != this && !go->activeSelf_) continue;
        // The size is read anew each round, as a callback may add components to this object.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->IsDestroyed() || c == go->transform_) continue;
            if (nowActive) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->enabled_ && !c->enabledCalled_ && go->activeInHierarchy()) {
                    c->enabledCalled_ = true;
                    c->OnEnable();
                }
            } else {
                c->StopAllRoutines();
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
            }
        }
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    c->gameObject_ = this;
    components_.push_back(std::move(owned));
    TouchHierarchy();
    auto& st = Engine::Current().state();
    RegisterComponent(c);
    if (st.awakeSink) {
        st.awakeSink->push_back(c);
        return;
    }
    WakeComponent(c);
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    auto it = Registry().find(typeName);
    if (it == Registry().end()) return nullptr;
    auto owned = it->second();
    Component* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
}

// ---- Transform ----
void Transform::MarkSubtreeMoved(std::uint64_t count) {
    stale_ = kAllStale;
    lastMoved_ = count;
    // Reading a world value below a child also reads it from that child and clears a bit there. A
    // child still marked all stale therefore has nothing fresh beneath it, and its branch can be
    // skipped.
    for (Transform* child : children_)
        if (child->stale_ != kAllStale) child->MarkSubtreeMoved(count);
}

Matrix4 Transform::localToWorldMatrix() const {
    if (stale_ & kStaleMatrix) {
        // Scale applies first, then rotation, then translation. Asking for the parent's matrix
        // refreshes the stale ancestors on the way.
        Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) *
                        glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1.f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        stale_ = static_cast<std::uint8_t>(stale_ & ~kStaleMatrix);
    }
    return world_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.f));
}

void Transform::SetPosition(const Vector3& p) {
    if (!parent_)
        localPosition_ = p;
    else
        localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.f));
    Moved();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (stale_ & kStaleRotation) {
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        stale_ = static_cast<std::uint8_t>(stale_ & ~kStaleRotation);
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    Quaternion n = glm::normalize(q);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
    Moved();
}

// Multiplies the scales axis by axis up the chain. Rotations between levels are ignored, so a
// rotated child under an unevenly scaled parent gets only an approximation.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (stale_ & kStaleScale) {
        worldScale_ = parent_->lossyScale() * localScale_;
        stale_ = static_cast<std::uint8_t>(stale_ & ~kStaleScale);
    }
    return worldScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
    Quaternion r = math::Euler(euler);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 dir = worldPoint - position();
    // A point at the transform itself gives no direction to look in, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world values are read while the old parent is still linked; after the switch they would
    // be derived from the new one.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    bool wasActive = gameObject()->activeInHierarchy();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    MarkSubtreeMoved(++detail::moveCount);
    TouchHierarchy();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where
        // the parent's scale is 0 the world value is kept, to avoid dividing by zero.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Comes last so that the callbacks see the new parent and the final pose.
    gameObject()->PropagateActive(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// An empty path gives this transform, and empty parts are skipped, so "A//B" equals "A/B". Each
// part takes the first living child of that name and never goes back: a later sibling with the
// same name is not tried when the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (!c->gameObject()->IsDestroyed() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed first, so the index counts the remaining siblings: with 3 children SetAsLastSibling
    // passes 3, which is clamped to 2, the end of the shortened list.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    TouchHierarchy();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// The result begins with the root's own name, whereas Find starts among the children, so the first
// part has to go before the path is passed to the root's Find.
std::string Transform::Path() const {
    std::string p = gameObject()->name;
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name + "/" + p;
    return p;
}

}  // namespace gw
