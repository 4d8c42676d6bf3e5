/*
 * Turns UI lookups and actions by path into automation replies. The functions that return a Result
 * report a missing control as an error, while the last three give false or nothing instead, so a
 * condition can be asked again until the control appears.
 */
#include "app/UiControls.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace gw::app {

using automation::Result;

Result ClickControl(const std::string& path) {
    ui::ClickResult r = ui::Click(path);
    if (!r) return Result::Error(r.message.empty() ? "cannot click " + path : r.message);
    return Result::Ok();
}

Result DragSlider(const std::string& path, float value) {
    ui::ClickResult r = ui::SetSlider(path, value);
    if (!r) return Result::Error(r.message.empty() ? "cannot move slider " + path : r.message);
    Slider* slider = ui::FindControl<Slider>(path);
    // Looked up again after the move so that the reply carries the value the slider really holds;
    // it is null when the lookup finds no slider.
    return Result::Ok({{"value", slider ? Json(slider->value()) : Json()}});
}

Result ControlText(const std::string& path) {
    Text* text = ui::FindText(path);
    if (!text) return Result::Error("no text widget at " + path);
    return Result::Ok({{"text", text->text}});
}

Result ControlVisibility(const std::string& path) {
    GameObject* object = ui::FindControl(path);
    if (!object) return Result::Error("no control at " + path);
    return Result::Ok(
        {{"visible", ui::IsReachable(object)}, {"interactable", ui::IsInteractable(object)}});
}

bool ControlReachable(const std::string& path) {
    GameObject* object = ui::FindControl(path);
    return object && ui::IsReachable(object);
}

bool ControlClickable(const std::string& path) {
    GameObject* object = ui::FindControl(path);
    return object && ui::IsReachable(object) && ui::IsInteractable(object);
}

std::optional<std::string> ControlTextOrNothing(const std::string& path) {
    Text* text = ui::FindText(path);
    // Nothing is kept apart from an empty string, which means the widget exists but shows no text.
    if (!text) return std::nullopt;
    return text->text;
}

}  // namespace gw::app
