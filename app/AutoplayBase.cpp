// The bot keeps the base going once the tutorial has shown it how: the crates the base orders
// each day are sent from the delivery shelves onto the trolley and driven to their stores, and
// once a day it reads the shop's figures and buys (through the building window) the building
// the base lacks most — beds, power, provision room, a medkit store — if the money allows.
// The careless buys without keeping anything back, and arms the walls too.
#include <cctype>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayJson.h"

namespace gw::app {

using autoplay::IntOf;

namespace {

const std::string kMenu = "SuppliesPage/figuresView/baseMenu/";

/// The first whole number in a text ("1200$" → 1200); -1 without one.
int NumberIn(const std::string& text) {
    int value = -1;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        else if (value >= 0)
            break;
    }
    return value;
}

struct Shelf {
    const char* name;
    const char* store;  // the supply area its crates go to
};
constexpr Shelf kShelves[] = {{"FuelShelf", "Generator0/SupplyArea"},
                              {"ProvisionShelf", "StorageA0/SupplyArea"},
                              {"MedkitShelf", "StorageB0/SupplyArea"}};

}  // namespace

int Autoplay::Reserve() const {
    switch (temperament) {
        case Temperament::Careless:
            return 0;
        case Temperament::Hasty:
            return 1500;
        case Temperament::Careful:
        default:
            return 2500;
    }
}

bool Autoplay::HandleDeliveries(int day) {
    if (day <= 3 || deliveryDay_ == day) return false;
    const Json supplies = Value("supplies");
    const Json crates = supplies.is_object() ? supplies.value("shelfCrates", Json()) : Json();
    if (trace_) log_ << "autoplay: shelves " << crates.dump() << "\n";
    std::vector<const Shelf*> waiting;
    for (const Shelf& shelf : kShelves)
        if (crates.is_object() && crates.contains(shelf.name) && crates[shelf.name].is_array() &&
            !crates[shelf.name].empty())
            waiting.push_back(&shelf);
    if (waiting.empty()) return false;
    if (++deliveryTries_ > 2) {
        deliveryDay_ = day;
        return false;
    }
    log_ << "autoplay: day " << day << ": bringing in the deliveries\n";
    // Each press on a shelf sends its next crate flying onto the trolley.
    for (const Shelf* shelf : waiting) {
        Command(std::string("goto ") + shelf->name + "Front");
        const int count = static_cast<int>(crates[shelf->name].size());
        for (int i = 0; i < count; ++i) {
            if (!Command(std::string("interact ") + shelf->name).value("ok", false)) break;
            Wait(0.6);
        }
    }
    for (int i = 0; i < 20; ++i) {
        const Json now = Value("supplies");
        if (!now.is_object() || IntOf(now.value("inFlight", Json())) == 0) break;
        Wait(0.5);
    }
    // Crouched, the view meets the loaded trolley's body below its crates.
    Command("press crouchButton");
    Wait(0.3);
    if (Command("interact SupplyTrolley").value("ok", false)) {
        Wait(1.5);
        for (const Shelf* shelf : waiting) {
            if (Command(std::string("drive ") + shelf->store).value("ok", false)) Wait(2.0);
        }
        Command("press releaseButton");
        Wait(2.0);
    }
    Command("press crouchButton");
    Wait(0.3);
    const Json after = Value("supplies");
    if (after.is_object() && IntOf(after.value("trolley", Json())) == 0) deliveryDay_ = day;
    return true;
}

bool Autoplay::HandleBuildings(int day) {
    if (day <= 3 || buildingsDay_ == day) return false;
    if (++buildingTries_ >= 3) buildingsDay_ = day;
    if (!OpenTablet()) return false;
    if (!Reachable("UIManager/tabs/2") || !Click("UIManager/tabs/2")) {
        CloseTablet();
        return false;
    }
    Wait(0.3);
    auto figure = [this](const char* name) {
        return NumberIn(TextOf(std::string("SuppliesPage/") + name));
    };
    const int residents = figure("residentsText"), beds = figure("bedsText");
    const int powerUse = figure("powerUseText"), powerOutput = figure("powerOutputText");
    const int foodNeed = figure("foodNeedText"), room = figure("provisionCapacityText");
    const int weakened = figure("weakenedText");
    log_ << "autoplay: day " << day << ": base figures: residents " << residents << ", beds "
         << beds << ", power " << powerUse << "/" << powerOutput << ", food " << foodNeed << "/"
         << room << ", weakened " << weakened << "\n";
    // What the base needs most first.
    std::vector<std::string> wanted;
    if (residents + 3 > beds)
        for (const char* b :
             {"group2/BedsFirst0", "group2/BedsFirst1", "group2/BedsFirst2", "group2/BedsFirst3",
              "group3/BedsSecond0", "group3/BedsSecond1", "group3/BedsSecond2"})
            wanted.push_back(b);
    if (powerUse + 2 > powerOutput)
        for (const char* b : {"group0/Generator0", "group0/Generator1"}) wanted.push_back(b);
    if (foodNeed + 2 > room)
        for (const char* b : {"group1/StorageA0", "group1/StorageA1"}) wanted.push_back(b);
    if (weakened > 0 || Careless()) wanted.push_back("group4/StorageB0");
    if (Careless())
        for (const char* b : {"group5/Defense0", "group5/Defense1"}) wanted.push_back(b);
    const int money = IntOf(Value("money"));
    bool bought = false;
    for (const std::string& building : wanted) {
        if (bought) break;
        if (!Reachable(kMenu + building)) {
            if (trace_) log_ << "autoplay: " << building << " cannot be reached\n";
            continue;
        }
        if (!Click(kMenu + building)) continue;
        buildingsDay_ = day;  // the menu answered: once a day is enough
        Wait(0.3);
        const char* button = nullptr;
        int price = -1;
        if (Reachable("BuildingWindow/buyButton")) {
            button = "BuildingWindow/buyButton";
            price = NumberIn(TextOf("BuildingWindow/buildPriceText"));
        } else if (Reachable("BuildingWindow/upgradeButton") &&
                   !Reachable("BuildingWindow/maxLevelMark")) {
            button = "BuildingWindow/upgradeButton";
            price = NumberIn(TextOf("BuildingWindow/upgradePriceText"));
        }
        if (button && price > 0 && money - price >= Reserve()) {
            log_ << "autoplay: day " << day << ": buying " << building << " for " << price << "\n";
            bought = Click(button);
            Wait(0.3);
        }
        if (Reachable("BuildingWindow/closeButton")) Click("BuildingWindow/closeButton");
        Wait(0.2);
    }
    CloseTablet();
    return true;
}

}  // namespace gw::app
