#pragma once
// A label whose text is a localisation key: the Text on the same object shows the key's text
// in the current locale when the label starts.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class LocalizedText final : public Component {
    GW_COMPONENT(LocalizedText)
public:
    std::string key;

    void Visit(FieldVisitor& v) override { GW_FIELD(v, key); }
    void Awake() override { Refresh(); }
    /// Writes the text again (after a change of locale).
    void Refresh();
};

}  // namespace gw
