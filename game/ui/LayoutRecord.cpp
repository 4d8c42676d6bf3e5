/*
 * Turns a touch control's layout into JSON text and back. Reading is all or nothing: one missing,
 * mistyped or non-finite number rejects the whole record, so a caller never gets a half-filled
 * one.
 */
#include "game/ui/LayoutRecord.h"

#include <cmath>

#include "engine/io/Json.h"

namespace gw {

std::string LayoutRecord::ToJson() const {
    Json j;
    j["position"] = {{"x", position.x}, {"y", position.y}};
    j["size"] = {{"x", size.x}, {"y", size.y}, {"z", size.z}};
    j["alpha"] = alpha;
    return j.dump();
}

namespace {

bool ReadFloat(const Json& object, const char* name, float& out) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return false;
    out = it->get<float>();
    // A JSON number such as 1e39 is valid but too large for a float, so the converted value is
    // checked too.
    return std::isfinite(out);
}

}  // namespace

std::optional<LayoutRecord> LayoutRecord::FromJson(const std::string& text) {
    // With exceptions turned off, broken text gives a discarded value, caught on the next line.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto position = j.find("position");
    auto size = j.find("size");
    if (position == j.end() || size == j.end() || !position->is_object() || !size->is_object())
        return std::nullopt;
    LayoutRecord r;
    if (!ReadFloat(*position, "x", r.position.x) || !ReadFloat(*position, "y", r.position.y) ||
        !ReadFloat(*size, "x", r.size.x) || !ReadFloat(*size, "y", r.size.y) ||
        !ReadFloat(*size, "z", r.size.z) || !ReadFloat(j, "alpha", r.alpha))
        return std::nullopt;
    return r;
}

}  // namespace gw
