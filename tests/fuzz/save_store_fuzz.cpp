// Any bytes as Save.txt: parsed into the store, then every record reader of the game fed each
// entry through the same field reader the game uses, and the store written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/Json.h"
#include "game/base/BaseManager.h"
#include "game/base/Building.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/base/UpgradeOffer.h"
#include "game/core/GameDataManager.h"
#include "game/core/SaveData.h"
#include "game/days/DayManager.h"
#include "game/inspection/EquipmentManager.h"
#include "game/survivors/SurvivorSaveRecord.h"

namespace {
template <class Record>
void ReadAs(const std::string& text) {
    Record record;
    if (gw::FromJsonText(text, record)) (void)gw::ToJsonText(record);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    gw::SaveData store;
    if (!gw::SaveData::FromText(text, store)) return 0;
    for (const auto& [key, record] : store.entries) {
        ReadAs<gw::MoneySaveRecord>(record);
        ReadAs<gw::DaySaveRecord>(record);
        ReadAs<gw::BuildingSaveRecord>(record);
        ReadAs<gw::ShelfSaveRecord>(record);
        ReadAs<gw::AreaSaveRecord>(record);
        ReadAs<gw::BaseSaveRecord>(record);
        ReadAs<gw::BoughtFlagSaveRecord>(record);
        ReadAs<gw::EquipmentSaveRecord>(record);
        ReadAs<gw::SurvivorSaveRecord>(record);
    }
    (void)store.ToText();
    return 0;
}
