/*
 * Turns the collected widget views into draw list geometry. PaintUi first maps each control's
 * graphic to that control, then walks the views in order, sending images and labels to their own
 * routines and adding touch controls on top of each, and finally frames the focused control.
 * Images become a point fan from Image::FillShape, and labels become lines from BreakLines. The
 * Painter lives for one call and holds the tint map and the scratch buffers that successive
 * widgets reuse.
 */
#include "render/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <unordered_map>

#include "engine/input/TouchButton.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchPad.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "render/GlDevice.h"
#include "render/RenderDevice.h"
#include "render/TextLines.h"

namespace gw::render {

namespace {

ImU32 ToU32(const Color& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.f, 1.f)));
}

Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

ImVec2 Im(const Vector2& v) {
    return {v.x, v.y};
}

struct Painter {
    RenderDevice& device;
    ImDrawList* dl;
    // Graphics driven by a control, which take its current tint; TintOf gives the others
    // ui::ContentTint. The raw pointers are good only for the current PaintUi call.
    std::unordered_map<const Graphic*, const Selectable*> tints;
    std::vector<Vector2> fan;

    Color TintOf(const Graphic* g) const {
        auto it = tints.find(g);
        return it == tints.end() ? ui::ContentTint(*g) : it->second->CurrentTint();
    }

    // A convex-around-its-first-point fan in local space, textured by the rect's UVs.
    void Fan(const ui::WidgetView& v, ImTextureID tex, bool whitePixel, ImU32 col) {
        // FillShape leaves the fan empty for an empty rect or a zero fill, and fewer than three
        // points make no triangle.
        if (fan.size() < 3) return;
        const ui::Rect& r = v.localRect;
        ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        // The texture must be set before space is reserved, so that the triangles land in a draw
        // command that uses it.
        dl->PushTextureID(tex);
        int n = static_cast<int>(fan.size());
        // n points make n - 2 triangles: a plain rect of 4 points takes 6 indices and 4 vertices.
        // Exactly this many must be written below.
        dl->PrimReserve((n - 2) * 3, n);
        // Read after PrimReserve, which may restart the vertex numbering, and before PrimWriteVtx,
        // which advances it.
        auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
        for (const Vector2& p : fan) {
            Vector2 s = ui::Apply(v.localToScreen, p);
            // UVs follow the point's place in the whole rect, so a half-filled image shows half
            // its sprite instead of squeezing it. Flat fills sample the font atlas's white pixel,
            // which leaves the colour unchanged.
            ImVec2 uv = whitePixel ? white
                                   : ImVec2((p.x - r.xMin()) / std::max(r.width, 1e-6f),
                                            (p.y - r.yMin()) / std::max(r.height, 1e-6f));
            dl->PrimWriteVtx(Im(s), uv, col);
        }
        for (int i = 1; i + 1 < n; ++i) {
            dl->PrimWriteIdx(base);
            dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        }
        dl->PopTextureID();
    }

    void DrawImage(const ui::WidgetView& v, const Image& image) {
        Color c = Mul(image.color, TintOf(&image));
        ImU32 col = ToU32(c, v.alpha);
        if ((col >> IM_COL32_A_SHIFT & 0xFF) == 0) return;
        // Drawn as a shape, so the corners scale with the box: 200 by 40 gets a rounding of 10.
        // Other image types need FillShape to cut them and take the path below.
        if (image.sprite == "RoundedRect" && image.type == ImageType::Simple) {
            const ui::Rect& s = v.screenRect;
            float rounding = std::min(s.width, s.height) * 0.25f;
            dl->AddRectFilled(ImVec2(s.x, s.y), ImVec2(s.xMax(), s.yMax()), col, rounding);
            return;
        }
        image.FillShape(v.localRect, fan);
        auto tex = SpriteLibrary::Get().Find(image.sprite);
        if (tex) {
            auto id = reinterpret_cast<ImTextureID>(device.TextureHandle(*tex));
            Fan(v, id, false, col);
        } else {
            // With no sprite found, the shape is filled with the plain colour.
            Fan(v, ImGui::GetIO().Fonts->TexID, true, col);
        }
    }

    std::vector<TextLine> lines;

    void DrawText(const ui::WidgetView& v, const Text& text) {
        if (text.Runs().empty()) return;
        float size = Screen::TextPixelSize(static_cast<float>(text.fontSize), v.pixelScale);
        // Piece widths are in screen pixels, so the local width is scaled to match; without
        // wrapping only newlines break lines.
        float wrapWidth = text.wrap ? v.localRect.width * v.pixelScale : FLT_MAX;
        if (!BreakLines(text, size, wrapWidth, UiFont, lines)) return;
        Color tint = TintOf(&text);
        float lineHeight = size * kLineSpacing;
        float total = lineHeight * lines.size();
        const ui::Rect& box = v.screenRect;
        // Two lines at 20 pixels total 46; in a box 100 high, an alignment factor of 0.5 leaves 27
        // above them. Text taller than the box gives a negative offset and spills out.
        float y = box.y + (box.height - total) * ui::AlignY(text.alignment);
        for (auto& line : lines) {
            // Trailing spaces do not count for alignment.
            float x = box.x + (box.width - line.VisibleWidth(size)) * ui::AlignX(text.alignment);
            for (const TextPiece& piece : line.pieces) {
                // Half the extra line spacing goes above the glyphs, 1.5 pixels at size 20.
                dl->AddText(piece.font, size, ImVec2(x, y + (lineHeight - size) * 0.5f),
                            ToU32(Mul(piece.color, tint), v.alpha), piece.begin, piece.end);
                // This width includes the spaces after the word, which keeps the gap to the next
                // piece.
                x += piece.width;
            }
            y += lineHeight;
        }
    }

    void DrawTouchControls(const ui::WidgetView& v) {
        const ui::Rect& s = v.screenRect;
        ImVec2 centre(s.x + s.width * 0.5f, s.y + s.height * 0.5f);
        float radius = std::min(s.width, s.height) * 0.5f;
        if (radius <= 1.f) return;
        if (auto* stick = v.object->GetComponent<TouchJoystick>()) {
            float a = stick->isTouched() ? 0.85f : 0.5f;
            dl->AddCircleFilled(centre, radius, ToU32({0, 0, 0, 0.25f}, v.alpha), 48);
            dl->AddCircle(centre, radius - 1.5f, ToU32({1, 1, 1, a}, v.alpha), 48,
                          std::max(2.f, radius * 0.04f));
            // The knob is drawn here only when the stick has no handle of its own. At full push
            // its centre moves 0.6 of the radius and its own radius is 0.4, so it just reaches the
            // rim. Y is subtracted because screen y grows downwards.
            if (!stick->handle) {
                Vector2 val = stick->value();
                ImVec2 knob(centre.x + val.x * radius * 0.6f, centre.y - val.y * radius * 0.6f);
                dl->AddCircleFilled(knob, radius * 0.4f, ToU32({1, 1, 1, a}, v.alpha), 32);
            }
        } else if (auto* button = v.object->GetComponent<TouchButton>()) {
            if (button->isPressed())
                dl->AddCircleFilled(centre, radius, ToU32({1, 1, 1, 0.25f}, v.alpha), 40);
        } else if (auto* pad = v.object->GetComponent<TouchPad>()) {
            if (pad->isTouched())
                dl->AddRect(ImVec2(s.x, s.y), ImVec2(s.xMax(), s.yMax()),
                            ToU32({1, 1, 1, 0.15f}, v.alpha), 8.f, 0, 2.f);
        }
    }
};

}  // namespace

void PaintUi(RenderDevice& device) {
    // Static so its storage is reused between frames; calls must therefore not overlap.
    static std::vector<ui::WidgetView> views;
    ui::CollectWidgets(views);
    if (views.empty()) return;
    Painter p{device, ImGui::GetBackgroundDrawList(), {}, {}, {}};
    for (const auto& v : views) {
        // Filled for all views before anything is drawn, since a control's graphic may come
        // earlier in the list than the control. If two controls share a graphic, the later one
        // sets the tint.
        if (auto* sel = v.object->GetComponent<Selectable>())
            if (const Graphic* g = sel->graphic()) p.tints[g] = sel;
    }
    for (const auto& v : views) {
        if (v.graphic && v.graphic->isActiveAndEnabled()) {
            if (auto* image = dynamic_cast<const Image*>(v.graphic))
                p.DrawImage(v, *image);
            else if (auto* text = dynamic_cast<const Text*>(v.graphic))
                p.DrawText(v, *text);
        }
        p.DrawTouchControls(v);
    }
    // The keyboard or controller focus: a bright frame round the control.
    if (const Selectable* focused = ui::FocusedControl()) {
        // Runs after all widgets so the frame lies on top. A focused control with no view this
        // frame gets none.
        for (const auto& v : views) {
            if (v.object != focused->gameObject()) continue;
            const ui::Rect& r = v.screenRect;
            const float pad = 3.f;
            p.dl->AddRect(ImVec2(r.x - pad, r.y - pad), ImVec2(r.xMax() + pad, r.yMax() + pad),
                          ToU32({1.f, 0.82f, 0.2f, 1.f}, v.alpha), 6.f, 0, 3.f);
            break;
        }
    }
}

}  // namespace gw::render
