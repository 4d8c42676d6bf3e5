// The playing bot from a new game, headless, through the real program: it plays days 1 to 3,
// prints one line per daily report whose rows add up to the day's change of money; played on,
// it fights day 3's attack night from the drone and prints the night's line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;
using gw::Json;

namespace {

struct BotRun {
    int status = -1;
    std::string out, err;
    std::vector<Json> days;
    std::vector<Json> nights;
};

BotRun Autoplay(const fs::path& dataDir, int days, int seed) {
    const std::string daysText = std::to_string(days), seedText = std::to_string(seed);
    const std::string dir = dataDir.string();
    const char* argv[] = {"gatewarden",     "--headless",     "--autoplay",
                          "--days",         daysText.c_str(), "--seed",
                          seedText.c_str(), "--data-dir",     dir.c_str()};
    std::istringstream in;
    std::ostringstream out, err;
    BotRun r;
    r.status = gw::app::RunProgram(static_cast<int>(std::size(argv)), argv, in, out, err);
    r.out = out.str();
    r.err = err.str();
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        Json j = Json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
        if (!j.is_discarded()) (j.contains("night") ? r.nights : r.days).push_back(j);
    }
    gw::Paths::SetDataDir({});
    gw::Preferences::Reload();
    return r;
}

int Sum(const Json& rows) {
    int sum = 0;
    for (const Json& row : rows) sum += row.at("amount").get<int>();
    return sum;
}

fs::path FreshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   (std::string("autoplay-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

TEST(Autoplay, PlaysTheFirstThreeDays) {
    const fs::path dir = FreshDir();
    BotRun r = Autoplay(dir, 3, 7);
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    EXPECT_NE(r.err.find("played 3 days"), std::string::npos) << r.err;
    ASSERT_EQ(r.days.size(), 3u) << r.out;

    int money = 1200;  // a new game
    for (std::size_t i = 0; i < r.days.size(); ++i) {
        const Json& d = r.days[i];
        SCOPED_TRACE("day " + std::to_string(i + 1) + ": " + d.dump());
        EXPECT_EQ(d.at("day"), static_cast<int>(i + 1));
        // Rows in ledger order, each counted and with the sign of its side of the report.
        for (const char* side : {"income", "expenses"}) {
            int lastType = -1;
            for (const Json& row : d.at(side)) {
                EXPECT_GT(row.at("type").get<int>(), lastType);
                lastType = row.at("type").get<int>();
                EXPECT_GT(row.at("count").get<int>(), 0);
                if (std::string(side) == "income")
                    EXPECT_GT(row.at("amount").get<int>(), 0);
                else
                    EXPECT_LT(row.at("amount").get<int>(), 0);
            }
        }
        // The report accounts for every change of money that day.
        EXPECT_EQ(d.at("money").get<int>(), money + Sum(d.at("income")) + Sum(d.at("expenses")));
        money = d.at("money").get<int>();
        EXPECT_GE(d.at("residents").get<int>(), 0);
        EXPECT_LE(d.at("quarantined").get<int>(), 4);
    }
    // Day 1 is the tutorial's: the face-tint survivor in quarantine, the clean one admitted,
    // the marked one liquidated; the day closes with the base's, quarantine's and the
    // resident's upkeep.
    EXPECT_EQ(r.days[0].at("income"), Json::parse(R"([{"type":13,"count":1,"amount":350},
                                                      {"type":15,"count":1,"amount":900}])"));
    EXPECT_EQ(r.days[0].at("expenses"), Json::parse(R"([{"type":0,"count":1,"amount":-150},
                                                        {"type":11,"count":1,"amount":-300},
                                                        {"type":14,"count":1,"amount":-100}])"));
    EXPECT_EQ(r.days[0].at("residents"), 1);
    EXPECT_EQ(r.days[0].at("quarantined"), 1);
    // Day 2: the quarantined survivor was called back and sent on, so nobody is left there.
    EXPECT_EQ(r.days[1].at("quarantined"), 0);
    // Day 3: nobody comes; the grant comes in and the bot's first order goes out.
    const Json& third = r.days[2];
    ASSERT_FALSE(third.at("income").empty());
    EXPECT_EQ(third.at("income")[0], Json::parse(R"({"type":6,"count":1,"amount":2000})"));
    bool bought = false;
    for (const Json& row : third.at("expenses")) bought = bought || row.at("type") == 12;
    EXPECT_TRUE(bought) << "no supplies bought on day 3";
    EXPECT_EQ(third.at("residents"), r.days[1].at("residents"));
    fs::remove_all(dir);
}

TEST(Autoplay, SortsTheResidentsOfADayFiveSaveByTheirDocumentsAndRecordedSymptoms) {
    // Four residents: two healthy women, a healthy man, and a man whose inspection recorded
    // possible signs (he is infected).
    const fs::path dir = FreshDir();
    fs::create_directories(dir);
    fs::copy_file(fs::path("tests") / "scenarios" / "saves" / "day5_evacuation.txt",
                  dir / "Save.txt");
    {
        std::ofstream prefs(dir / "preferences.json");
        prefs << R"({"GameSave":1})";
    }
    BotRun r = Autoplay(dir, 1, 11);
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    ASSERT_EQ(r.days.size(), 1u) << r.out;
    const Json& d = r.days[0];
    EXPECT_EQ(d.at("day"), 5);
    EXPECT_EQ(d.at("money").get<int>(), 4950 + Sum(d.at("income")) + Sum(d.at("expenses")));
    ASSERT_TRUE(d.contains("evacuation")) << d.dump();
    const Json& sorted = d.at("evacuation");
    // Both women on the red truck, nobody with a recorded sign on any truck.
    EXPECT_EQ(sorted.at("correctlySorted"), 2) << d.dump();
    EXPECT_GE(sorted.at("noRule").get<int>(), 1) << d.dump();
    EXPECT_EQ(sorted.at("wronglySorted"), 0) << d.dump();
    fs::remove_all(dir);
}

TEST(Autoplay, FightsTheFirstAttackNightAndGoesOnToDayFour) {
    const fs::path dir = FreshDir();
    BotRun r = Autoplay(dir, 4, 7);
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    ASSERT_EQ(r.days.size(), 4u) << r.out;
    ASSERT_EQ(r.nights.size(), 1u) << r.out;
    const Json& night = r.nights[0];
    EXPECT_EQ(night.at("night"), 3);
    EXPECT_EQ(night.at("mode"), "gate");
    EXPECT_EQ(night.at("outcome"), "victory") << night.dump();
    EXPECT_EQ(night.at("kills"), night.at("spawned"));
    EXPECT_GT(night.at("kills").get<int>(), 0);
    EXPECT_EQ(r.days[3].at("day"), 4);
    fs::remove_all(dir);
}

}  // namespace
