/*
 * Gives tests a private place on disk, byte-exact reading and writing, a search for files whose
 * full names they can't predict, and temporary changes to the environment. A test usually calls
 * FreshDir first and builds its paths below the result. ScopedEnv changes state shared by the
 * whole process, so its objects must be destroyed in reverse order of creation when they touch the
 * same variable, as nested scopes do.
 */
#pragma once
// A fresh directory per test, and small file helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace gw::testing {

// The path is made of label, suite, test name and pid, so parallel runs stay apart. A second call
// with the same label in the same test yields the same path and wipes it; use distinct labels for
// two directories.
inline std::filesystem::path FreshDir(const std::string& label) {
    const char* root = std::getenv("GW_TEST_TMP");
    // A variable that is set but empty counts as unset.
    std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    // Null when no test is running, in which case the name uses "none".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        label + "-" +
        (info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("none")) +
        "-" + std::to_string(::getpid());
    // Parameterized tests have '/' in their names, which would otherwise turn one directory into
    // nested ones.
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = base / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Creates missing parents and replaces existing contents. The stream closes on return, so the
// bytes can be read back straight away.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

/// The files in `dir` whose names start with `prefix` and end with `suffix`, sorted by name.
inline std::vector<std::filesystem::path> FilesLike(const std::filesystem::path& dir,
                                                    const std::string& prefix,
                                                    const std::string& suffix) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // The size test comes first: it keeps prefix and suffix from sharing characters and the
        // subtraction below from wrapping around on a short name.
        if (name.size() >= prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A file that cannot be opened reads as an empty string, so check existence separately where that
// matters.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Sets an environment variable for the scope (nullptr unsets it) and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    // Tells a variable that was unset from one that was set to an empty value; the destructor
    // unsets the first and writes back the second.
    bool had_ = false;
};

}  // namespace gw::testing
