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
    Json summary;
};

BotRun Autoplay(const fs::path& dataDir, int days, int seed, const char* bot = "careful") {
    const std::string daysText = std::to_string(days), seedText = std::to_string(seed);
    const std::string dir = dataDir.string();
    const char* argv[] = {
        "gatewarden", "--headless",     "--autoplay", "--days",    daysText.c_str(),
        "--seed",     seedText.c_str(), "--data-dir", dir.c_str(), "--bot",
        bot};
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
        if (j.is_discarded()) continue;
        if (j.contains("summary"))
            r.summary = j["summary"];
        else
            (j.contains("night") ? r.nights : r.days).push_back(j);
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

/// A data folder holding a copy of a stored save, to be continued.
fs::path DirWithSave(const char* save) {
    const fs::path dir = FreshDir();
    fs::create_directories(dir);
    fs::copy_file(fs::path("tests") / "scenarios" / "saves" / save, dir / "Save.txt");
    std::ofstream prefs(dir / "preferences.json");
    prefs << R"({"GameSave":1})";
    return dir;
}

/// The log lines the bot wrote while it had `name` at the desk, from "inspecting" to the next.
std::string InspectionOf(const std::string& err, const std::string& name) {
    const auto at = err.find("inspecting " + name);
    if (at == std::string::npos) return {};
    const auto next = err.find("inspecting ", at + 11);
    return err.substr(at, next == std::string::npos ? std::string::npos : next - at);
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
        // The report accounts for every change of money that day; day 3 first lifts a
        // balance below zero to nothing, before the government's grant.
        if (i + 1 == 3 && money < 0) money = 0;
        EXPECT_EQ(d.at("money").get<int>(), money + Sum(d.at("income")) + Sum(d.at("expenses")));
        money = d.at("money").get<int>();
        EXPECT_GE(d.at("residents").get<int>(), 0);
        EXPECT_LE(d.at("quarantined").get<int>(), 4);
    }
    // Day 1 is the tutorial's: the face-tint survivor in quarantine through its pointers, the
    // clean one admitted; the third carries the tutorial's definite mark, which the bot
    // liquidates when it can see it and otherwise admits (and pays for at the day's end).
    const Json& judged = r.days[0].at("verdicts");
    const int admitted =
        judged.at("block").at("right").get<int>() + judged.at("block").at("wrong").get<int>();
    EXPECT_EQ(r.days[0].at("income")[0],
              Json({{"type", 13}, {"count", admitted}, {"amount", 350 * admitted}}));
    EXPECT_EQ(judged.at("block").at("right"), 1) << judged.dump();
    EXPECT_EQ(
        judged.at("liquidation").at("right").get<int>() + judged.at("block").at("wrong").get<int>(),
        1)
        << judged.dump();
    // An infected resident dies at the day's end: the healthy one is left.
    EXPECT_EQ(r.days[0].at("residents"), 1);
    EXPECT_EQ(r.days[0].at("quarantined"), 1);
    // Day 2: the quarantined survivor was called back and sent on, so only those the bot
    // quarantined that day are there.
    const Json& secondVerdicts = r.days[1].at("verdicts").at("quarantine");
    EXPECT_EQ(r.days[1].at("quarantined").get<int>(),
              secondVerdicts.at("right").get<int>() + secondVerdicts.at("wrong").get<int>())
        << r.days[1].dump();
    // Day 3: nobody comes; the grant comes in and the bot's first order goes out.
    const Json& third = r.days[2];
    ASSERT_FALSE(third.at("income").empty());
    EXPECT_EQ(third.at("income")[0], Json::parse(R"({"type":6,"count":1,"amount":2000})"));
    bool bought = false;
    for (const Json& row : third.at("expenses")) bought = bought || row.at("type") == 12;
    EXPECT_TRUE(bought) << "no supplies bought on day 3";
    // Nobody new, but those called back from quarantine and admitted healthy stay on.
    EXPECT_EQ(third.at("residents").get<int>(),
              r.days[1].at("residents").get<int>() +
                  third.at("verdicts").at("block").at("right").get<int>());
    // Every verdict the bot passed is scored, and the summary adds the days up.
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.summary.at("bot"), "careful");
    EXPECT_EQ(r.summary.at("days"), 3);
    int right = 0, wrong = 0;
    for (const Json& d : r.days) {
        right += d.at("verdicts").at("right").get<int>();
        wrong += d.at("verdicts").at("wrong").get<int>();
    }
    EXPECT_EQ(r.summary.at("verdicts").at("right"), right);
    EXPECT_EQ(r.summary.at("verdicts").at("wrong"), wrong);
    EXPECT_GT(right + wrong, 0);
    fs::remove_all(dir);
}

TEST(Autoplay, TheCarefulBotFindsWhatOnlyItsToolsShowAndRecordsIt) {
    // Day 6: a man held in quarantine since yesterday, healthy, with a fever of 38.6 (only the
    // multitool's screen tells) and a possible mark on the chest under his long-sleeved shirt
    // (only the reveal lamp uncovers it). The careful bot calls him back, finds both by its
    // tools, ticks both on the checklist and, as he has not changed in quarantine, admits
    // him. The hasty one leaves the quarantine alone, so it never sees them.
    const std::string man = "Morgan Fever 41";
    {
        const fs::path dir = DirWithSave("day6_quarantine_fever.txt");
        BotRun r = Autoplay(dir, 1, 5, "careful");
        ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
        const std::string seen = InspectionOf(r.err, man);
        ASSERT_FALSE(seen.empty()) << r.err;
        // Possible MarkA (checklist value 2) and Fever (6), perceived and ticked.
        for (const char* found : {"perceived 1:2 1:6", "ticked 1:2", "ticked 1:6"})
            EXPECT_NE(seen.find(found), std::string::npos) << found << " in\n" << seen;
        ASSERT_EQ(r.days.size(), 1u);
        EXPECT_GE(r.days[0].at("verdicts").at("block").at("right").get<int>(), 1);
        fs::remove_all(dir);
    }
    {
        const fs::path dir = DirWithSave("day6_quarantine_fever.txt");
        BotRun r = Autoplay(dir, 1, 5, "hasty");
        ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
        const std::string seen = InspectionOf(r.err, man);
        EXPECT_TRUE(seen.empty() || seen.find("ticked 1:2") == std::string::npos) << seen;
        EXPECT_EQ(r.summary.at("bot"), "hasty");
        fs::remove_all(dir);
    }
}

TEST(Autoplay, ASurvivorStillWalkingIntoQuarantineAtBedtimeCountsTheNight) {
    // Seed 2, hasty: day 1's last verdict is passed quickly and the bed follows while the
    // tutorial's face-tint survivor is still walking to her place in the pen. She must count
    // the night all the same, or day 2's lesson (call her back) could never go on.
    const fs::path dir = FreshDir();
    BotRun r = Autoplay(dir, 2, 2, "hasty");
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    ASSERT_EQ(r.days.size(), 2u) << r.out;
    EXPECT_EQ(r.days[0].at("quarantined"), 1);
    // Called back and sent on: only those quarantined on day 2 are there.
    const Json& verdicts = r.days[1].at("verdicts").at("quarantine");
    EXPECT_EQ(r.days[1].at("quarantined").get<int>(),
              verdicts.at("right").get<int>() + verdicts.at("wrong").get<int>())
        << "the held survivor was not called back: " << r.days[1].dump();
    fs::remove_all(dir);
}

TEST(Autoplay, SortsTheResidentsOfADayFiveSaveByTheirDocumentsAndRecordedSymptoms) {
    // Four residents: two healthy women, a healthy man, and a man whose inspection recorded
    // possible signs (he is infected).
    const fs::path dir = DirWithSave("day5_evacuation.txt");
    BotRun r = Autoplay(dir, 1, 11);
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    ASSERT_EQ(r.days.size(), 1u) << r.out;
    const Json& d = r.days[0];
    EXPECT_EQ(d.at("day"), 5);
    EXPECT_EQ(d.at("money").get<int>(), 4950 + Sum(d.at("income")) + Sum(d.at("expenses")));
    ASSERT_TRUE(d.contains("evacuation")) << d.dump();
    const Json& sorted = d.at("evacuation");
    // Both women on the red truck (and whoever the day admitted, by the same rules), nobody
    // with a recorded sign on any truck.
    EXPECT_GE(sorted.at("correctlySorted").get<int>(), 2) << d.dump();
    EXPECT_GE(sorted.at("noRule").get<int>(), 1) << d.dump();
    EXPECT_EQ(sorted.at("wronglySorted"), 0) << d.dump();
    // Day 5 lays the detector out on the equipment table: taken up, it joins the bar.
    EXPECT_NE(r.err.find("took up the tool of slot 2"), std::string::npos);
    EXPECT_NE(r.err.find("tool slot 2 holds Detector"), std::string::npos);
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
    // Day 4 lays the reveal lamp out: a game played from day 1 reaches it.
    EXPECT_NE(r.err.find("autoplay: day 4: took up the tool of slot 1"), std::string::npos);
    EXPECT_NE(r.err.find("tool slot 1 holds RevealLamp"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
