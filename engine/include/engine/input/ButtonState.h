#pragma once
// One button's frame-by-frame state. Press and Release come from devices at any time; Advance
// runs once at the start of each frame and fixes what the frame sees: held, pressed this frame
// (down) and released this frame (up). A press released again before the next frame still
// counts: held and down for one frame, up on the frame after.
namespace gw {

class ButtonState {
public:
    void Press() {
        if (!raw_) latched_ = true;
        raw_ = true;
    }
    void Release() { raw_ = false; }
    void Advance() {
        was_ = held_;
        held_ = raw_ || latched_;
        latched_ = false;
    }
    /// Forgets everything at once, without an up edge.
    void Clear() { raw_ = latched_ = held_ = was_ = false; }

    bool held() const { return held_; }
    bool wasHeld() const { return was_; }
    bool down() const { return held_ && !was_; }
    bool up() const { return !held_ && was_; }
    /// The device's state right now (not frame-stable).
    bool raw() const { return raw_; }

private:
    bool raw_ = false;
    bool latched_ = false;
    bool held_ = false;
    bool was_ = false;
};

}  // namespace gw
