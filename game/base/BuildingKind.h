#pragma once
// What a building is for. The kind decides which base totals are recomputed when a building
// of that kind is built, upgraded or changes what it stores.
namespace gw {

enum class BuildingKind {
    Generator = 0,
    Beds = 1,
    StorageA = 2,  // provision storage
    StorageB = 3,  // medkit storage
    Defense = 4,
};

}  // namespace gw
