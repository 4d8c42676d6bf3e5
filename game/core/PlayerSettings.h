#pragma once
// The desktop player's settings kept in the preferences beside the volumes and the look
// sensitivity.
// A stored value out of its range (or of the wrong kind) reads as the default.
#include <string>

namespace gw {

class PlayerSettings {
public:
    static constexpr const char* kInvertLookKey = "InvertLook";

    /// Moving the mouse or the stick up looks down. Off by default.
    static bool InvertLook();
    static void SetInvertLook(bool value);
};

}  // namespace gw
