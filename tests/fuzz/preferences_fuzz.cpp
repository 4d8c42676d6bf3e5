// Any bytes as the preferences file: read, every getter asked, written back, read again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Set up once per process, since the fuzzer calls this function repeatedly. The process id
    // keeps parallel workers out of each other's directory.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("gw-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        gw::Paths::SetDataDir(d);
        return d;
    }();
    // Clears what the previous input left on disk.
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    {
        // The enclosing block closes the stream, so the bytes are flushed before Reload reads
        // them.
        std::ofstream out(gw::Paths::ConfigDir() / gw::Preferences::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    gw::Preferences::Reload();
    // Asking for the same key as several types also exercises values whose stored type does not
    // match.
    for (const char* key :
         {"GameSave", "BGMVolume", "SFXVolume", "SensitivityKey", "QualityLevel"}) {
        (void)gw::Preferences::GetInt(key, 1);
        (void)gw::Preferences::GetFloat(key, 0.5f);
        (void)gw::Preferences::GetString(key, "x");
        (void)gw::Preferences::Value(key).dump();
    }
    // Changes a value first, so the save follows a real edit.
    gw::Preferences::SetInt("GameSave", 1);
    gw::Preferences::Save();
    gw::Preferences::Reload();
    (void)gw::Preferences::HasKey("GameSave");
    return 0;
}
