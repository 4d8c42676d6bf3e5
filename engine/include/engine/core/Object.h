#pragma once
// Base of everything a scene owns, and the weak handle that refers to it safely.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace gw {

namespace detail {
inline std::uint64_t hierarchyGeneration = 1;
}
/// A number that changes whenever an object or component is made or destroyed, an object is
/// activated, deactivated, re-parented or re-ordered among its siblings, or a component is
/// enabled or disabled: what is cached from the hierarchy (active states, the canvases and
/// layout groups) stays valid while it holds still.
inline std::uint64_t HierarchyGeneration() {
    return detail::hierarchyGeneration;
}
inline void TouchHierarchy() {
    ++detail::hierarchyGeneration;
}

/// An engine object with a life token. Destroying the object clears the token, so every
/// Ref<T> taken of it resolves to null from then on instead of dangling.
class Object {
public:
    Object() : life_(std::make_shared<Object*>(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *life_ = nullptr; }

    bool IsAlive() const { return *life_ != nullptr && !destroyed_; }
    /// True once Destroy has been requested, even if the memory is still held this frame.
    bool IsDestroyed() const { return destroyed_; }
    const std::shared_ptr<Object*>& LifeToken() const { return life_; }

    /// Engine use: handles resolve to null from now on; the memory goes later.
    void MarkDestroyed() {
        destroyed_ = true;
        TouchHierarchy();
    }

private:
    std::shared_ptr<Object*> life_;
    bool destroyed_ = false;
};

/// Weak handle: null once the target is destroyed (or destruction was requested).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (!life_ || *life_ == nullptr) return nullptr;
        if ((*life_)->IsDestroyed()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

private:
    std::shared_ptr<Object*> life_;
    T* ptr_ = nullptr;
};

}  // namespace gw
