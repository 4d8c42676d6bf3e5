#pragma once
// Tweens of widget properties, built on tween::Custom: they start from the value the
// property has when the tween starts (after its delay) and end quietly with their target.
#include "engine/core/Tween.h"

namespace gw {

class CanvasGroup;
class Image;
class RectTransform;

namespace tween {

/// A canvas group's alpha to `to`.
TweenHandle Fade(CanvasGroup* group, float to, float duration);
/// A widget's anchored position.
TweenHandle AnchorMove(RectTransform* rect, const Vector2& to, float duration);
/// One axis of the anchored position (0 x, 1 y), leaving the other free.
TweenHandle AnchorMoveAxis(RectTransform* rect, int axis, float to, float duration);
/// A widget's size (sizeDelta).
TweenHandle SizeDelta(RectTransform* rect, const Vector2& to, float duration);
/// An image's fill amount.
TweenHandle FillAmount(Image* image, float to, float duration);

}  // namespace tween
}  // namespace gw
