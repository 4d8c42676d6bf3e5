#pragma once
// What a loaded game opens up by its day: tablet tabs, HUD controls and hand tools.
#include <array>

namespace gw {

struct DayUnlocks {
    static constexpr int kToolSlots = 5;

    bool tabZero = false;           // day > 1
    bool tabTwo = false;            // day > 2
    bool tabThree = false;          // day > 5
    bool autoSupplyToggle = false;  // day > 2
    bool hideTabletButton = false;  // day <= 1: the day-1 tutorial reveals it
    bool hudTabletButton = false;   // day >= 3
    /// Tools 0 from day 3, 1 from day 5, 2 from day 6, 3 and 4 from day 7; the HUD hides the
    /// slots of the others.
    std::array<bool, kToolSlots> toolUnlocked{};

    static DayUnlocks ForDay(int day) {
        DayUnlocks u;
        u.tabZero = day > 1;
        u.tabTwo = day > 2;
        u.tabThree = day > 5;
        u.autoSupplyToggle = day > 2;
        u.hideTabletButton = day <= 1;
        u.hudTabletButton = day >= 3;
        u.toolUnlocked = {day >= 3, day >= 5, day >= 6, day >= 7, day >= 7};
        return u;
    }
};

}  // namespace gw
