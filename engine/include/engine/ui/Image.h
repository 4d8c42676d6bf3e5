#pragma once
// A coloured rectangle, optionally textured by a named sprite, optionally filled only in part
// (cooldown rings, progress bars).
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace gw {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
    GW_COMPONENT(Image)
public:
    /// Sprite name, resolved by the renderer ("" draws a flat colour).
    std::string sprite;
    /// Stored in scene files as "imageType" ("type" names the component there).
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.f;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Radial fills only: sweep clockwise from the origin.
    bool fillClockwise = true;

    void Visit(FieldVisitor& v) override;

    /// The drawn area inside `local` (the widget's local rect) as a triangle fan around the
    /// first point: triangles (p0, p[i], p[i+1]). Empty when nothing is drawn; the whole
    /// rect for Simple images.
    void FillShape(const ui::Rect& local, std::vector<Vector2>& fan) const;
};

}  // namespace gw
