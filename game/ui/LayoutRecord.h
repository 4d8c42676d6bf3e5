#pragma once
// The stored layout of one touch control: where it sits, its scale and its opacity.
#include <optional>
#include <string>

#include "engine/core/Fields.h"

namespace gw {

struct LayoutRecord {
    Vector2 position{0, 0};
    Vector3 size{1, 1, 1};
    float alpha = 1.f;

    /// {"position":{"x":..,"y":..},"size":{"x":..,"y":..,"z":..},"alpha":..}
    std::string ToJson() const;
    /// Nothing for text that is not such a record (missing members, wrong types).
    static std::optional<LayoutRecord> FromJson(const std::string& text);
};

}  // namespace gw
