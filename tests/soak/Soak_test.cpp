// The soak: the playing bot plays days 1 to 6 of a new game (with the attack night of day 3
// and the evacuation escort of day 5), headless, through the real program. After every day's
// report the game's own day checks must hold: every crate bought is on a shelf, counted in a
// store or on its way (as many as were paid for, brought back and not used up, and as many as
// a save would bring back), and no survivor walks, or walked, longer than a minute.
//
// A few seeds run with the default suite; all twenty with `ctest --preset soak` (label "soak").
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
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

constexpr int kDays = 6;

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, DaysOneToSixKeepEveryCrateAndEndEveryWalk) {
    const int seed = GetParam();
    const fs::path dir = fs::temp_directory_path() /
                         ("soak-" + std::to_string(seed) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string daysText = std::to_string(kDays), seedText = std::to_string(seed),
                      dirText = dir.string();
    const char* argv[] = {"gatewarden",     "--headless",     "--autoplay",
                          "--days",         daysText.c_str(), "--seed",
                          seedText.c_str(), "--data-dir",     dirText.c_str()};
    std::istringstream in;
    std::ostringstream out, err;
    const int status = gw::app::RunProgram(static_cast<int>(std::size(argv)), argv, in, out, err);
    gw::Paths::SetDataDir({});
    gw::Preferences::Reload();
    fs::remove_all(dir);
    const std::string log = err.str();
    ASSERT_EQ(status, 0) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);

    std::vector<Json> days;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const Json j = Json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
        if (j.contains("day")) days.push_back(j);  // not the night lines nor the summary
    }
    ASSERT_EQ(days.size(), static_cast<std::size_t>(kDays)) << out.str();
    for (const Json& day : days) {
        SCOPED_TRACE("day " + day.value("day", Json()).dump());
        const Json& checks = day.at("checks");
        EXPECT_TRUE(checks.value("ok", false)) << checks.dump(1);
    }
}

// Two seeds in every run of the suite; the whole twenty under the "soak" label.
INSTANTIATE_TEST_SUITE_P(Quick, Soak, ::testing::Values(1, 2));
INSTANTIATE_TEST_SUITE_P(Full, Soak, ::testing::Range(1, 21));

}  // namespace
