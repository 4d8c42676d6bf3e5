/*
 * Runs one row of the order view, where plus and minus change the number of crates ordered for one
 * shelf. The count stays between zero and the room left on the shelf, and Redraw both shows it and
 * passes it to the SuppliesPage, so a change to it must end there. Stock changes and deliveries
 * come in through listeners added in Setup. In the tutorial the pointer presses plus through the
 * same path, then moves to the next row or to the buy button.
 */
#include "game/base/SupplyOrderButton.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/BaseManager.h"
#include "game/base/ShopSound.h"
#include "game/base/SuppliesPage.h"
#include "game/base/SupplyShelf.h"
#include "game/core/GameUtils.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"

namespace gw {

void SupplyOrderButton::Visit(FieldVisitor& v) {
    BuildingButton::Visit(v);
    GW_FIELD(v, plusButton);
    GW_FIELD(v, minusButton);
    GW_FIELD(v, stockText);
    GW_FIELD(v, fillText);
    GW_FIELD(v, orderText);
    GW_FIELD(v, nextRow);
}

SupplyShelf* SupplyOrderButton::Shelf() const {
    return dynamic_cast<SupplyShelf*>(building.Get());
}

SuppliesPage* SupplyOrderButton::Page() const {
    // A row outside the page's own hierarchy falls back to page 2 of the UIManager; null if that
    // is not a SuppliesPage.
    if (auto* page = gameObject()->GetComponentInParent<SuppliesPage>()) return page;
    const UIManager* ui = UIManager::Existing();
    return ui ? dynamic_cast<SuppliesPage*>(ui->Page(2)) : nullptr;
}

void SupplyOrderButton::Setup() {
    // Read before the base class runs, so that the listeners are added only on the call that
    // completes the setup. A second set would make one click count twice.
    const bool first = !IsSetUp();
    BuildingButton::Setup();
    SupplyShelf* shelf = Shelf();
    if (!first || !IsSetUp() || !shelf) return;
    shelf->stockChanged.AddListener(this, [this](int current, int max) {
        if (Text* t = stockText.Get())
            t->text = std::to_string(current) + "/" + std::to_string(max);
        Redraw();
    });
    if (BaseManager* base = BaseManager::Existing())
        base->SuppliesDelivered.AddListener(this, [this] {
            // The delivered crates are no longer part of an order; leaving the count would order
            // them again with the next purchase.
            order = 0;
            Redraw();
        });
    if (Button* b = plusButton.Get()) b->onClick.AddListener(this, [this] { Plus(); });
    if (Button* b = minusButton.Get()) b->onClick.AddListener(this, [this] { Minus(); });
    Refresh();
}

void SupplyOrderButton::Refresh() {
    BuildingButton::Refresh();
    // An upgrade changes the capacity the row fills up to.
    if (const SupplyShelf* shelf = Shelf()) {
        if (Text* t = stockText.Get())
            t->text = std::to_string(shelf->StockCount()) + "/" + std::to_string(shelf->Capacity());
        Redraw();
    }
}

bool SupplyOrderButton::IsFull() const {
    const SupplyShelf* shelf = Shelf();
    // Ordered crates take up room as well: with capacity 10 and stock 7, an order of 3 is full. A
    // row without a shelf counts as full, so Plus does nothing.
    return !shelf || order + shelf->StockCount() >= shelf->Capacity();
}

void SupplyOrderButton::Plus() {
    PlayButtonClick();
    if (IsFull()) return;
    ++order;
    Redraw();
}

void SupplyOrderButton::Minus() {
    PlayButtonClick();
    if (order <= 0) return;
    --order;
    Redraw();
}

void SupplyOrderButton::Redraw() {
    const SupplyShelf* shelf = Shelf();
    if (!shelf) return;
    const int stock = shelf->StockCount();
    if (Text* t = fillText.Get())
        t->text = "<color=green>" + std::to_string(order + stock) + "</color>/" +
                  std::to_string(shelf->Capacity());
    if (Text* t = orderText.Get()) t->text = std::to_string(order);
    if (SuppliesPage* page = Page()) page->SetOrderCount(shelf->shelfId, order);
}

// ---- day-3 tutorial ----

void SupplyOrderButton::PointAtPlus() {
    TutorialPointer* pointer = TutorialPointer::Instance();
    Button* plus = plusButton.Get();
    if (!pointer || !plus) return;
    // The callback may run after the row is destroyed, so it holds a Ref and checks it instead of
    // capturing this.
    Ref<SupplyOrderButton> self(this);
    pointer->PointAt(
        [self] {
            if (SupplyOrderButton* row = self.Get()) row->OnPointerPlus();
        },
        plus->GetComponent<RectTransform>(), kPlusPointerSize);
}

// Each press adds one crate and then picks the next target. With capacity 10 and stock 8, the
// pointer returns to this plus after the first press; after the second the row is full, and shelf
// 0 passes on to nextRow while the others lead to the buy button.
void SupplyOrderButton::OnPointerPlus() {
    // A row already full when its pointer is pressed does nothing more.
    if (IsFull()) return;
    Plus();
    Ref<SupplyOrderButton> self(this);
    if (!IsFull()) {
        GameUtils::Delay(kPointerDelay, [self] {
            if (SupplyOrderButton* row = self.Get()) row->PointAtPlus();
        });
    } else if (const SupplyShelf* shelf = Shelf(); shelf && shelf->shelfId == 0) {
        // Copied, so the step to the next row does not depend on this one still existing.
        Ref<SupplyOrderButton> next = nextRow;
        GameUtils::Delay(kPointerDelay, [next] {
            if (SupplyOrderButton* row = next.Get()) row->PointAtPlus();
        });
    } else {
        GameUtils::Delay(kPointerDelay, [self] {
            if (SupplyOrderButton* row = self.Get())
                if (SuppliesPage* page = row->Page()) page->PointAtBuy();
        });
    }
}

GW_REGISTER_COMPONENT(SupplyOrderButton);

}  // namespace gw
