#pragma once
// Everything the player uses by looking at it and pressing interact. The interactor passes
// no collider; trigger areas that use an interactable pass their own collider.
#include <string>

namespace gw {

class Collider;

class Interactable {
public:
    virtual ~Interactable() = default;
    /// Localised prompt text.
    virtual std::string GetHint() = 0;
    /// May be used now; the prompt shows only when true.
    virtual bool CanInteract() = 0;
    virtual void Interact(Collider* collider) = 0;
    /// A lasting use is under way (open, driven, held).
    virtual bool IsEngaged() = 0;
    /// Ends a lasting use.
    virtual void Release(Collider* collider) = 0;
    /// While CanInteract is false: why, as the prompt tells the player; empty shows no prompt.
    virtual std::string RefusalHint() { return {}; }
};

}  // namespace gw
