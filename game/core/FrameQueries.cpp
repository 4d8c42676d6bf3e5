// Automation queries of the game frame: money, ledger, income, expenses, save. Each answers null
// while its manager is not loaded (the menus, the boot scene).
#include "engine/automation/Automation.h"
#include "engine/io/Files.h"
#include "game/core/GameDataManager.h"

namespace gw {

namespace {

using automation::Result;

// No entries give an empty array, not null, so a client can tell "nothing booked" from "no
// manager".
Json Rows(const std::vector<LedgerEntry>& entries) {
    Json rows = Json::array();
    for (const LedgerEntry& e : entries)
        rows.push_back(
            {{"type", static_cast<int>(e.type)}, {"count", e.count}, {"amount", e.amount}});
    return rows;
}

Result Value(Json v) {
    return Result::Ok({{"value", std::move(v)}});
}

// The constructor does the registering, so creating one object is enough.
struct FrameQueries {
    FrameQueries() {
        automation::RegisterQuery("money", [](const std::string&) {
            auto* data = GameDataManager::Existing();
            return Value(data ? Json(data->Money()) : Json());
        });
        // Copies the rows with a zero count too, which the income and expenses queries leave out.
        automation::RegisterQuery("ledger", [](const std::string&) {
            auto* data = GameDataManager::Existing();
            if (!data) return Value(Json());
            std::vector<LedgerEntry> all;
            for (const auto& [type, entry] : data->Ledger()) all.push_back(entry);
            return Value(Rows(all));
        });
        automation::RegisterQuery("income", [](const std::string&) {
            auto* data = GameDataManager::Existing();
            return Value(data ? Rows(data->GetIncomeEntries()) : Json());
        });
        automation::RegisterQuery("expenses", [](const std::string&) {
            auto* data = GameDataManager::Existing();
            return Value(data ? Rows(data->GetExpenseEntries()) : Json());
        });
        // Reads the file on disk, not the manager's store, so it needs no manager, and money
        // booked since the last save does not show.
        automation::RegisterQuery("save", [](const std::string&) {
            std::string text;
            if (!ReadFile(SaveFilePath(), text)) return Value(Json());
            Json parsed = ParseJsonText(text);  // nested too deeply reads as unreadable: null
            // A discarded value means the text did not parse; it must not go into the answer, so
            // null takes its place.
            return Value(parsed.is_discarded() ? Json() : parsed);
        });
    }
};

// Its construction during static initialisation registers the five queries; no other code has to
// call anything.
const FrameQueries registerFrameQueries;

}  // namespace

}  // namespace gw
