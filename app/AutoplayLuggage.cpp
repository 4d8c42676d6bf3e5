// The bot at the check table and at the test-kit button. A bag put down on the table is
// opened; what jumps out is looked at as a player would: contraband is taken (the reward),
// a thing that shows the infection counts as a definite sign, and the bag and any contraband
// go on the checklist as the not-infector signs they are. The careless leave bags shut.
// When the rapid test kit is empty the careful buy ten more if the money stays above their
// reserve, the careless whenever the money reaches; the hasty, who use one tool, never do.
#include <algorithm>
#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayJson.h"

namespace gw::app {

using autoplay::BoolOf;
using autoplay::IntOf;

namespace {

// Checklist categories and values the bag shows.
constexpr int kNotInfector = 0, kDefinite = 2;
constexpr int kCarriesLuggage = 6, kCarriesContraband = 7;  // not-infector
constexpr int kCarriesInfectionSign = 9;                    // definite
/// What ten kits cost at the tablet menu's button.
constexpr int kTestKitPrice = 5000;
/// A bag holds at most 21 cells of things.
constexpr int kMostTakes = 21;

bool OnTable(const Json& bag) {
    return bag.is_object() && BoolOf(bag.value("onTable", Json()));
}

/// The first item of that kind on the table that can be taken now; -1 when none.
int FirstOfKind(const Json& bag, const std::string& kind) {
    if (!bag.is_object() || !bag.contains("items")) return -1;
    for (const Json& item : bag["items"])
        if (item.value("kind", std::string()) == kind && BoolOf(item.value("interactable", Json())))
            return IntOf(item.value("index", Json()), -1);
    return -1;
}

}  // namespace

bool Autoplay::SearchBag(Perception& seen) {
    Json bag = Value("luggage");
    if (!bag.is_object()) return false;
    // The bag itself is in plain sight.
    seen.signs.insert({kNotInfector, kCarriesLuggage});
    for (LuggageTally* tally : {&dayBags_, &runBags_}) ++tally->bags;
    if (!SearchesBags()) return false;
    // It is put down before its owner steps up; give it a moment to settle.
    for (int i = 0; i < 10 && !OnTable(bag); ++i) {
        Wait(0.3);
        bag = Value("luggage");
    }
    if (!OnTable(bag)) return true;
    for (int i = 0; i < 6 && !BoolOf(bag.value("open", Json())); ++i) {
        if (BoolOf(bag.value("interactable", Json())) &&
            Command("interact luggage:bag").value("ok", false))
            Wait(0.8);  // the things jump out onto the table
        else
            Wait(0.3);
        bag = Value("luggage");
        if (!bag.is_object()) return true;
    }
    if (!BoolOf(bag.value("open", Json()))) return true;
    for (LuggageTally* tally : {&dayBags_, &runBags_}) ++tally->searched;
    if (trace_) log_ << "autoplay: table " << bag.dump() << "\n";
    // What lies on the table is seen at once.
    const bool showsInfection = FirstOfKind(bag, "sign") >= 0;
    // Contraband, one thing at a time: each one taken frees its cells.
    for (int taken = 0; taken < kMostTakes; ++taken) {
        const int index = FirstOfKind(bag, "contraband");
        if (index < 0) break;
        seen.signs.insert({kNotInfector, kCarriesContraband});
        // interact itself waits for the view to rest on this thing, not on a neighbour.
        const bool took = Command("interact luggage:" + std::to_string(index)).value("ok", false);
        Wait(0.6);
        bag = Value("luggage");
        if (!took) break;
        log_ << "autoplay: took contraband\n";
        for (LuggageTally* tally : {&dayBags_, &runBags_}) ++tally->contraband;
    }
    if (bag.is_object() && bag.contains("items") &&
        std::any_of(bag["items"].begin(), bag["items"].end(), [](const Json& item) {
            return item.value("kind", std::string()) == "contraband";
        }))
        log_ << "autoplay: contraband left on the table\n";
    if (showsInfection) {
        seen.signs.insert({kDefinite, kCarriesInfectionSign});
        for (LuggageTally* tally : {&dayBags_, &runBags_}) ++tally->signs;
    }
    return true;
}

bool Autoplay::HandleTestKits(int day) {
    if (temperament == Temperament::Hasty || testKitDay_ == day) return false;
    testKitDay_ = day;
    if (IntOf(Value("tool testKits"), -1) != 0) return false;
    if (!Reachable("TabletMenu/testKitButton")) return false;
    const int money = IntOf(Value("money"));
    if (money < kTestKitPrice || money - kTestKitPrice < Reserve()) return false;
    if (!Click("TabletMenu/testKitButton")) return false;
    Wait(0.3);
    if (IntOf(Value("money")) != money - kTestKitPrice) {
        // Refused (the offer window came up instead): shut it again.
        if (Reachable("TestKitOfferWindow/closeButton")) Click("TestKitOfferWindow/closeButton");
        return true;
    }
    log_ << "autoplay: day " << day << ": bought test kits\n";
    for (KitTally* tally : {&dayKits_, &runKits_}) ++tally->bought;
    return true;
}

Json Autoplay::LuggageJson(const LuggageTally& tally) {
    return {{"bags", tally.bags},
            {"searched", tally.searched},
            {"contraband", tally.contraband},
            {"signs", tally.signs}};
}

Json Autoplay::KitsJson(const KitTally& tally) {
    return {{"bought", tally.bought}, {"used", tally.used}};
}

}  // namespace gw::app
