// Writing and reading a save with 60 saved survivors (a full residential block): how long the
// atomic write (temporary file, flush to disk, rename) and the read-and-parse take, and how
// many bytes the file holds. The survivor records are built in the shape the base stores
// them: identity and truth, colours, pose, bed and housing, quarantine state, looks,
// recorded symptoms, body parts, symptom evidence with mark placements, luggage ids.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/io/Json.h"
#include "game/core/SaveData.h"

namespace fs = std::filesystem;
using gw::Json;
using gw::SaveData;

namespace {

// The callers pass float literals, which are stored as doubles, so 0.2f does not come back as
// exactly 0.2.
Json Colour(float r, float g, float b) {
    return {{"r", r}, {"g", g}, {"b", b}, {"a", 1.0}};
}

// Everything that varies is derived from i, so the same index gives the same record in each run
// and the byte counts stay comparable. Survivor 7, for example, is Lastname49, male, aged 27, with
// temperature 36.2, pulse 72, detector signal 1 and not infected. Both sex fields follow i % 2 and
// must agree.
Json Survivor(int i) {
    Json profile = {{"firstName", "Firstname" + std::to_string(i)},
                    {"lastName", "Lastname" + std::to_string(i * 7)},
                    {"detailOne", "Came from the river district with a cousin"},
                    {"detailTwo", "Worked at the grain depot before the outbreak"},
                    {"sexText", i % 2 ? "Male" : "Female"},
                    {"age", 20 + i % 45},
                    {"temperature", 35.5 + (i % 9) * 0.1},
                    {"pulse", 65.0 + i % 50},
                    {"detectorSignal", i % 3},
                    {"isInfected", i % 5 == 0}};
    // Starts as an explicit array so that each push_back appends one object. For survivor 7 the
    // variants over the eight slots run 3, 0, 1, 2 and then repeat.
    Json parts = Json::array();
    for (int slot = 0; slot < 8; ++slot)
        parts.push_back(
            {{"slot", slot}, {"variant", (i + slot) % 4}, {"textureChoices", {i % 3, slot % 2}}});
    // Builds n marks whose symptoms start at i % 8 and wrap round: for survivor 7, marks(3) gives
    // symptoms 7, 0, 1 with rotations 0, 15 and 30.
    auto marks = [&](int n) {
        Json list = Json::array();
        for (int k = 0; k < n; ++k)
            list.push_back({{"symptom", (i + k) % 8},
                            {"placement",
                             {{"part", k % 5},
                              {"offset", {{"x", 0.1 * k}, {"y", 0.2}}},
                              {"scale", 0.35},
                              {"rotation", 15.0 * k}}}});
        return list;
    };
    // A braced list whose elements are all pairs starting with a string becomes an object, while
    // plain numbers such as {1, 3} become an array. The empty lists are spelled Json::array()
    // because bare braces would not give an empty array. Dividing i by 6 puts six survivors under
    // each housing number, so 60 of them fill numbers 0 to 9.
    return {{"sex", i % 2},
            {"profile", profile},
            {"hairColour", Colour(0.2f, 0.15f, 0.1f)},
            {"beardColour", Colour(0.2f, 0.15f, 0.1f)},
            {"position", {{"x", 12.5 + i}, {"y", 0.0}, {"z", -4.25 - i}}},
            {"rotation", {{"x", 0.0}, {"y", 0.7071}, {"z", 0.0}, {"w", 0.7071}}},
            {"bedIndex", i},
            {"settledInQuarantine", false},
            {"quarantineDays", i % 3},
            {"isTurned", false},
            {"isWeakened", i % 4 == 0},
            {"vitalsMeasured", true},
            {"housingFlag", i % 2 == 1},
            {"housingNumber", i / 6},
            {"fatness", 40.0},
            {"faceDetailIndex", i % 6},
            {"faceDetailOffset", 0.125},
            {"recordedNotInfectors", {1, 3}},
            {"recordedPossibleInfectors", {2}},
            {"recordedDefiniteInfectors", Json::array()},
            {"reserved", -1},
            {"bodyParts", parts},
            {"notInfectorEvidence", marks(3)},
            {"possibleInfectorEvidence", marks(2)},
            {"definiteInfectorEvidence", marks(1)},
            {"ordinaryItemIds", {3, 8, 11}},
            {"contrabandItemIds", {2}},
            {"signItemIds", Json::array()}};
}

SaveData FullSave(int survivors) {
    SaveData save;
    save.Set("Money", R"({"money":18250})");
    save.Set("Day", R"({"day":14})");
    save.Set("Equipment", R"({"barrage":2,"launchSlow":3,"launchFast":1,"testKits":10})");
    for (int b = 0; b < 24; ++b)
        save.Set("Building" + std::to_string(b), R"({"built":true,"level":2})");
    for (int u = 0; u < 4; ++u) save.Set("Upgrade" + std::to_string(u), R"({"bought":true})");
    // Both arrays exist before the loop, so a save with 0 survivors still holds the two keys with
    // empty lists.
    Json base = {{"survivorsInBase", Json::array()}, {"survivorsInQuarantine", Json::array()}};
    for (int i = 0; i < survivors; ++i) base["survivorsInBase"].push_back(Survivor(i));
    // The base goes in as serialised text, not as nested JSON, which is why a reader has to parse
    // it a second time after loading the file.
    save.Set("Base", base.dump());
    return save;
}

// The process id keeps benchmarks running at the same time apart. The callers remove the directory
// when they finish, so it is created again on each call.
fs::path BenchDir() {
    fs::path dir =
        fs::temp_directory_path() / ("gatewarden-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void BM_WriteSave(benchmark::State& state) {
    // Built before the timed loop, so the cost of making the records is not counted.
    const SaveData save = FullSave(static_cast<int>(state.range(0)));
    const fs::path file = BenchDir() / "Save.txt";
    for (auto _ : state) {
        if (!gw::WriteSaveFile(file, save)) state.SkipWithError("write failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
    fs::remove_all(file.parent_path());
}
// The run with 0 survivors measures the fixed records alone; its difference from the run with 60
// is what the survivors cost.
BENCHMARK(BM_WriteSave)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);

// Building the file text alone, without the disk.
void BM_SerialiseSave(benchmark::State& state) {
    const SaveData save = FullSave(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = save.ToText();
        bytes = text.size();
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerialiseSave)->Arg(60)->Unit(benchmark::kMicrosecond);

// What a game start does: read and parse the file, then parse the base's record text.
void BM_ReadSave(benchmark::State& state) {
    const fs::path file = BenchDir() / "Save.txt";
    // Written once, outside the timing. The loop then reads the same file again and again, usually
    // from the system's cache, so the figure is mostly parsing.
    gw::WriteSaveFile(file, FullSave(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        SaveData loaded;
        if (gw::LoadSaveFile(file, loaded) != gw::SaveLoadOutcome::Loaded)
            state.SkipWithError("load failed");
        // The last argument turns exceptions off: text that does not parse would give a discarded
        // value instead of throwing.
        Json base = Json::parse(loaded.Get("Base"), nullptr, false);
        benchmark::DoNotOptimize(base);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_ReadSave)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
