#pragma once
// Pictures the UI draws by name (Image::sprite). Content registers its textures here; the
// engine provides a few shapes of its own:
//   "Circle"       a filled disc (round buttons, joystick knobs, radial cooldowns)
//   "Ring"         a circle outline
//   "RoundedRect"  a rectangle with rounded corners (drawn as a shape, not stretched)
// A name nobody registered draws as a flat colour. The library belongs to the current engine.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"

namespace gw {

class SpriteLibrary final : public EngineSystem {
public:
    static SpriteLibrary& Get();

    /// Replaces a picture of the same name.
    void Register(const std::string& name, std::shared_ptr<Texture2D> texture);
    /// Registers under `prefix` plus a number no other sprite has ("photo#3"); returns the name.
    std::string RegisterUnique(const std::string& prefix, std::shared_ptr<Texture2D> texture);
    void Unregister(const std::string& name);
    /// The picture, a built-in shape's picture, or null.
    std::shared_ptr<Texture2D> Find(std::string_view name);
    bool Contains(std::string_view name);

private:
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> sprites_;
    int next_ = 1;
};

}  // namespace gw
