#pragma once
// One row of the preparation screen: the support it orders, how many the player owns, the
// count ordered with its plus and minus buttons, and a lock while the support is not on sale.
#include <functional>

#include "engine/core/GameObject.h"

namespace gw {

class Button;
class Text;

class SupportOrderRow final : public Component {
    GW_COMPONENT(SupportOrderRow)
public:
    // Scene settings.
    /// The SupportKind the row orders.
    int index = 0;
    Ref<Text> ownedText;
    Ref<Text> countText;
    Ref<Button> plusButton;
    Ref<Button> minusButton;
    Ref<GameObject> lockMark;
    /// Active once the support is on sale (none: always on sale); the preparation screen hands
    /// each row the bought mark of its one-time upgrade.
    Ref<GameObject> unlockItem;

    /// Raised with (index, count) when the count changes.
    std::function<void(int, int)> orderChanged;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    int Count() const { return count_; }
    /// The lock shows, and the plus is refused, while the support is not on sale.
    void RefreshLock();
    bool Locked() const;
    /// Back to 0 ordered (text "0"); nothing raised.
    void ResetCount();
    void ShowOwned(int owned);

private:
    void Change(int delta);
    int count_ = 0;
};

}  // namespace gw
