#pragma once
// One row of the supplies order: the shelf it fills (its building, so pressing the row opens
// the shelf's window), the crates on the shelf, and plus and minus for the order. The order
// never fills the shelf past its capacity; a delivery sets it back to 0.
#include "game/base/BuildingButton.h"

namespace gw {

class SuppliesPage;
class SupplyShelf;

class SupplyOrderButton final : public BuildingButton {
    GW_COMPONENT(SupplyOrderButton)
public:
    static constexpr float kPointerDelay = 0.1f;
    static constexpr float kPlusPointerSize = 50.f;

    Ref<Button> plusButton;
    Ref<Button> minusButton;
    Ref<Text> stockText;  // "{crates on the shelf}/{capacity}"
    Ref<Text> fillText;   // order plus stock, of the capacity
    Ref<Text> orderText;
    int order = 0;
    /// Day-3 tutorial: the row the pointer moves to once this one is full.
    Ref<SupplyOrderButton> nextRow;

    void Visit(FieldVisitor& v) override;
    void Setup() override;
    void Refresh() override;

    SupplyShelf* Shelf() const;
    void Plus();
    void Minus();
    /// The order plus the shelf's stock reaches its capacity.
    bool IsFull() const;
    /// Day-3 tutorial: the pointer over the plus button.
    void PointAtPlus();

private:
    void Redraw();
    void OnPointerPlus();
    SuppliesPage* Page() const;
};

}  // namespace gw
