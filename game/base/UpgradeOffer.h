#pragma once
// A one-time upgrade offer of the upgrades page, bought once for good.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class UpgradeOffer final : public Component {
    GW_COMPONENT(UpgradeOffer)
public:
    std::string saveKey;

    /// Reads its bought flag from the save store.
    void Load();
    /// Writes its bought flag into the save store.
    void Save();
};

}  // namespace gw
