#pragma once
// Controls by path, and clicks that follow the same rules as a finger.
//
// Paths. A widget is named after the field it fills, so a control has a stable path
// "ObjectName/fieldName[/index][/fieldName…]":
//  - the first segment is the name of an object anywhere in the active scene, else in the
//    scene kept across scene changes (first match depth first, inactive objects included);
//  - a name segment is the nearest descendant with that name (breadth first: children,
//    then grandchildren, …);
//  - a number N picks the N-th element of a list, counting inactive ones: when the previous
//    name matched several objects at the same depth under the same parent (a list of objects
//    named after the field), the N-th of those; otherwise the N-th child of the one match
//    (a list container named after the field);
//  - "Screen/field/0" where "field" is a single object with no children is that object.
// So "DailyReportScreen/expenseRows/0/amountText" is the amountText of the first row.
//
// Reaching. A control is reachable when a finger could press it: it and all its parents are
// active, every canvas group above it has alpha above 0 and blocks raycasts, and at some
// point of its rect the topmost raycast target leads to it (see Pointer.h) — so an overlay
// above it blocks it. Points are tried at the centre first, then across the rect. A control
// is the object's Button, Toggle, Slider or other pointer handler; for an object without one
// (a label) it is enough that it is shown and some point of it is not covered by a raycast
// target drawn above it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace gw {

class Slider;
class Text;

namespace ui {

GameObject* FindControl(std::string_view path);
template <class T>
T* FindControl(std::string_view path) {
    GameObject* go = FindControl(path);
    return go ? go->GetComponent<T>() : nullptr;
}
/// The Text at the path: on the object itself, else the first in its children.
Text* FindText(std::string_view path);

enum class ClickError { None, Missing, Hidden, Blocked, NotInteractable };

struct ClickResult {
    ClickError error = ClickError::None;
    /// Why it failed, for the automation reply ("… is hidden: …").
    std::string message;
    bool ok() const { return error == ClickError::None; }
    explicit operator bool() const { return ok(); }
};

/// Active, on an enabled canvas, and every canvas group above it (and its own) has alpha
/// above 0 and blocks raycasts. Says nothing about overlays.
bool IsShown(const GameObject* object);

/// Whether a click could reach the object (interactable or not): error None, Missing,
/// Hidden or Blocked. Changes nothing.
ClickResult CheckReach(GameObject* object);
bool IsReachable(GameObject* object);
bool IsReachable(Component* control);
/// The control's Selectable (if any) is interactable through every group above it.
/// Objects without one count as interactable.
bool IsInteractable(GameObject* object);

/// Clicks as a finger would: pointer down and up at a point where the control is reachable.
/// Fails (and changes nothing) when the control is missing, hidden, blocked or not
/// interactable. The path form names the path in its messages.
ClickResult Click(GameObject* object);
ClickResult Click(Component* control);
ClickResult Click(std::string_view path);

/// Drags a slider to a value (clamped to its range) after the same checks as Click; the
/// slider raises onValueChanged when its value changes.
ClickResult SetSlider(Slider* slider, float value);
ClickResult SetSlider(std::string_view path, float value);

/// Runs first on every successful click of a Button or Toggle, real or automated (the game
/// plays its click sound here). One hook; an empty function removes it.
void SetClickHook(std::function<void(Component*)> hook);
/// Called by the controls themselves.
void NotifyClicked(Component* control);

}  // namespace ui
}  // namespace gw
