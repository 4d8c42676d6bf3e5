// The bot against survivors whose signs only a tool, the lamp or the bag shows, in the real
// game scene, headless. A day-6 save is continued; on the morning three arrivals are put at
// the head of the queue (tests/scenarios/saves/planted_arrivals.json, all infected):
//   Avery Hidden    a fever of 38.6 and a possible mark on the chest under a long-sleeved
//                   shirt: only the multitool shows the one, only the reveal lamp the other;
//   Robin Covered   the covered chest mark alone;
//   Quinn Satchel   nothing on the body; her bag holds contraband and a thing that shows
//                   the infection.
// Each temperament plays the day by what it perceives; what it found is read back from the
// survivors' checklists in the game, and its verdicts from its log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessLoop.h"
#include "app/ScriptInterpreter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DesktopBindings.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSaveRecord.h"
#include "game/survivors/SurvivorSpawner.h"

namespace fs = std::filesystem;
using gw::Json;

namespace {

const fs::path kSaves = fs::path("tests") / "scenarios" / "saves";

/// What became of one planted survivor: its verdict (from the bot's log) and what its
/// checklist holds in the game at the day's end ("category:value" words).
struct Fate {
    std::string verdict;  // "quarantine", "liquidation", "block" ("right"/"wrong" appended)
    std::vector<std::string> recorded;
    bool Recorded(const std::string& sign) const {
        return std::find(recorded.begin(), recorded.end(), sign) != recorded.end();
    }
};

struct PlantedRun {
    int status = -1;
    std::string log;
    std::vector<Json> days;
    std::map<std::string, Fate> fates;  // by full name
};

std::vector<gw::SurvivorSaveRecord> PlantedRecords() {
    std::ifstream in(kSaves / "planted_arrivals.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json list = Json::parse(text.str(), nullptr, false);
    std::vector<gw::SurvivorSaveRecord> records;
    if (!list.is_array()) return records;
    for (const Json& entry : list) {
        gw::SurvivorSaveRecord r;
        if (gw::FromJsonText(entry.dump(), r)) records.push_back(r);
    }
    return records;
}

std::string FullName(const gw::SurvivorProfile& p) {
    return p.firstName + " " + p.lastName;
}

template <class T>
void AddSigns(std::vector<std::string>& out, int category, const std::vector<T>& list) {
    for (T v : list) out.push_back(std::to_string(category) + ":" + std::to_string(int(v)));
}

/// The verdict the log gives for `name`: the first verdict line after its inspection.
std::string VerdictOf(const std::string& log, const std::string& name) {
    const auto at = log.find("inspecting " + name);
    if (at == std::string::npos) return {};
    const auto line = log.find("autoplay: verdict ", at);
    if (line == std::string::npos) return {};
    const auto from = line + 18;
    return log.substr(from, log.find('\n', from) - from);
}

/// The day-6 save with some entries replaced ({"Money": "{\"money\":9000}", …}).
std::string SaveWith(const Json& changes) {
    std::ifstream in(kSaves / "day6_quarantine_fever.txt");
    std::stringstream text;
    text << in.rdbuf();
    Json save = Json::parse(text.str());
    for (auto it = changes.begin(); it != changes.end(); ++it)
        save["entries"][it.key()] = it.value();
    return save.dump();
}

/// Continues the (changed) day-6 save and lets the bot play one day; with `plant`, the three
/// planted arrivals head the morning's queue.
PlantedRun PlayPlanted(const char* temperament, const Json& changes = Json::object(),
                       bool plant = true) {
    static int runs = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* root = std::getenv("GW_TEST_TMP");
    const fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    const fs::path dir = base / (std::string("planted-") + info->name() + "-" + temperament + "-" +
                                 std::to_string(++runs) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "Save.txt") << SaveWith(changes);
    std::ofstream(dir / "preferences.json") << R"({"GameSave":1})";

    std::vector<gw::SurvivorSaveRecord> planted;
    if (plant) {
        planted = PlantedRecords();
        EXPECT_EQ(planted.size(), 3u) << "the planted records do not read";
    }
    std::vector<std::string> names;
    for (const auto& r : planted) names.push_back(FullName(r.profile));

    PlantedRun run;
    gw::Paths::SetDataDir(dir);
    gw::Preferences::Reload();
    {
        gw::EngineConfig config;
        config.seed = 5;
        config.headless = true;
        gw::Engine engine(config);
        gw::SceneManager::LoadScene("BootScene");
        gw::platform::RegisterDefaultBindings();
        gw::app::HeadlessLoop loop(engine, 1.f / 60.f);
        loop.StepFrame();
        std::ostringstream replies, out, log;
        gw::app::ScriptInterpreter interpreter(loop, replies);
        gw::app::Autoplay bot(interpreter, out, log, 1, loop.frameTime());
        bot.temperament = gw::app::ParseTemperament(temperament).value();
        bot.onMorning = [&](int) {
            gw::SurvivorSpawner* spawner = gw::SurvivorSpawner::Existing();
            ASSERT_NE(spawner, nullptr);
            ASSERT_FALSE(spawner->spawnPoints.empty());
            for (gw::SurvivorSaveRecord record : planted) {
                record.position = spawner->spawnPoints[0]->position();
                gw::Survivor* s = spawner->CreateSurvivorOfSex(
                    record.sex == static_cast<int>(gw::Sex::Female) ? gw::Sex::Female
                                                                    : gw::Sex::Male);
                ASSERT_NE(s, nullptr);
                s->Restore(record);
                for (int i = 0; i < 600 && !s->isRestored; ++i) loop.StepFrame();
                ASSERT_TRUE(s->isRestored);
                spawner->Enqueue(s);
            }
        };
        run.status = bot.Run();
        run.log = log.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("day")) run.days.push_back(j);
        }
        // What the checklists hold, wherever the verdicts sent the planted survivors.
        if (const gw::BaseResidents* block = gw::BaseResidents::Existing())
            for (const auto* list : {&block->quarantined, &block->residents})
                for (const auto& ref : *list)
                    if (const gw::Survivor* s = ref.Get()) {
                        Fate& fate = run.fates[FullName(s->Profile())];
                        AddSigns(fate.recorded, 0, s->RecordedNotInfectors());
                        AddSigns(fate.recorded, 1, s->RecordedPossibleInfectors());
                        AddSigns(fate.recorded, 2, s->RecordedDefiniteInfectors());
                    }
    }
    for (const std::string& name : names) run.fates[name].verdict = VerdictOf(run.log, name);
    gw::Paths::SetDataDir({});
    gw::Preferences::Reload();
    fs::remove_all(dir);
    return run;
}

std::string Tail(const std::string& log) {
    return log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
}

TEST(AutoplayPlanted, TheCarefulBotFindsWhatOnlyTheMultitoolTheLampAndTheBagShow) {
    const PlantedRun r = PlayPlanted("careful");
    ASSERT_EQ(r.status, 0) << Tail(r.log);
    ASSERT_EQ(r.days.size(), 1u);
    // The fever by the multitool, the chest mark (possible 2) under the shirt by the lamp:
    // both on the checklist of a survivor it held in quarantine.
    const Fate& avery = r.fates.at("Avery Hidden");
    EXPECT_EQ(avery.verdict, "quarantine (right)") << Tail(r.log);
    EXPECT_TRUE(avery.Recorded("1:6") && avery.Recorded("1:2"))
        << ::testing::PrintToString(avery.recorded);
    const Fate& robin = r.fates.at("Robin Covered");
    EXPECT_EQ(robin.verdict, "quarantine (right)") << Tail(r.log);
    EXPECT_TRUE(robin.Recorded("1:2")) << ::testing::PrintToString(robin.recorded);
    EXPECT_FALSE(robin.Recorded("1:6")) << "a fever recorded that is not there";
    // The bag opened: the contraband taken, the sign found, so she is liquidated.
    EXPECT_EQ(r.fates.at("Quinn Satchel").verdict, "liquidation (right)") << Tail(r.log);
    const Json& bags = r.days[0].at("luggage");
    EXPECT_GE(bags.at("searched").get<int>(), 1) << bags.dump();
    EXPECT_GE(bags.at("contraband").get<int>(), 1) << bags.dump();
    EXPECT_GE(bags.at("signs").get<int>(), 1) << bags.dump();
    // The confiscation is in the day's ledger: ContrabandReward, +100 a thing.
    bool rewarded = false;
    for (const Json& row : r.days[0].at("income")) rewarded = rewarded || row.at("type") == 3;
    EXPECT_TRUE(rewarded) << r.days[0].dump();
}

TEST(AutoplayPlanted, TheHastyBotWithItsOneToolMissesTheCoveredMark) {
    const PlantedRun r = PlayPlanted("hasty");
    ASSERT_EQ(r.status, 0) << Tail(r.log);
    // The multitool shows Avery's fever, so the hasty still holds him, but never sees the
    // mark under his shirt; Robin shows nothing to a multitool and walks into the block.
    const Fate& avery = r.fates.at("Avery Hidden");
    EXPECT_EQ(avery.verdict, "quarantine (right)") << Tail(r.log);
    EXPECT_TRUE(avery.Recorded("1:6")) << ::testing::PrintToString(avery.recorded);
    EXPECT_FALSE(avery.Recorded("1:2")) << ::testing::PrintToString(avery.recorded);
    const Fate& robin = r.fates.at("Robin Covered");
    EXPECT_EQ(robin.verdict, "block (wrong)") << Tail(r.log);
    EXPECT_FALSE(robin.Recorded("1:2"));
}

TEST(AutoplayPlanted, TheCarelessBotLeavesTheBagShutAndAdmitsItsOwner) {
    const PlantedRun r = PlayPlanted("careless");
    ASSERT_EQ(r.status, 0) << Tail(r.log);
    ASSERT_EQ(r.days.size(), 1u);
    EXPECT_EQ(r.fates.at("Quinn Satchel").verdict, "block (wrong)") << Tail(r.log);
    const Json& bags = r.days[0].at("luggage");
    EXPECT_GE(bags.at("bags").get<int>(), 1) << bags.dump();
    EXPECT_EQ(bags.at("searched"), 0) << bags.dump();
    // The contraband she carried into the block is fined at the day's end.
    bool fined = false;
    for (const Json& row : r.days[0].at("expenses")) fined = fined || row.at("type") == 9;
    EXPECT_TRUE(fined) << r.days[0].dump();
}

TEST(AutoplayPlanted, BuysTestKitsOnlyWhenTheKitIsEmptyAndTheTemperamentLets) {
    // Day 8 (the tablet menu's kit button is shown from day 7): ten kits cost 5000.
    struct Case {
        const char* bot;
        int kits, money;
        bool buys;
    } cases[] = {
        {"careful", 0, 9000, true},    // keeps its reserve of 2500
        {"careful", 0, 5500, false},   // it would not, even with the day's income
        {"careful", 3, 20000, false},  // the kit still has charges
        {"hasty", 0, 20000, false},    // one tool, and that is not the kit
        {"careless", 0, 5000, true},   // buys without counting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bot) + " with " + std::to_string(c.kits) + " kits and " +
                     std::to_string(c.money));
        const Json changes = {
            {"Day", R"({"day": 8})"},
            {"Money", Json({{"money", c.money}}).dump()},
            {"Equipment",
             Json({{"barrage", 0}, {"launchSlow", 1}, {"launchFast", 0}, {"testKits", c.kits}})
                 .dump()}};
        const PlantedRun r = PlayPlanted(c.bot, changes, false);
        ASSERT_EQ(r.status, 0) << Tail(r.log);
        ASSERT_EQ(r.days.size(), 1u);
        const Json& day = r.days[0];
        EXPECT_EQ(day.at("testKits").at("bought"), c.buys ? 1 : 0) << day.dump();
        bool paid = false;
        for (const Json& row : day.at("expenses"))
            paid = paid || (row.at("type") == 12 && row.at("amount").get<int>() <= -5000);
        EXPECT_EQ(paid, c.buys) << day.dump();
    }
}

}  // namespace
