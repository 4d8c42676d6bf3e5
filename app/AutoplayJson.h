#pragma once
// Small readers of the automation replies the bot's files share.
#include <string>

#include "engine/io/Json.h"

namespace gw::app::autoplay {

inline int IntOf(const Json& j, int fallback = 0) {
    return j.is_number() ? j.get<int>() : fallback;
}
inline bool BoolOf(const Json& j) {
    return j.is_boolean() && j.get<bool>();
}
/// Who the document names: "First Last age" (the bot's way of telling survivors apart).
inline std::string NameOf(const Json& survivor) {
    if (!survivor.is_object() || !survivor.contains("profile")) return {};
    const Json& p = survivor["profile"];
    return p.value("firstName", "") + " " + p.value("lastName", "") + " " +
           std::to_string(p.value("age", 0));
}

}  // namespace gw::app::autoplay
