/*
 * Runs each log function with verbose output off and on, and compares the exact text that reaches
 * standard error.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace gw {
namespace {

// Takes a plain function pointer so the log functions can be listed in a table. The earlier
// verbosity is put back before returning, so no setting leaks into other tests.
std::string Captured(bool verbose, void (*write)(std::string_view)) {
    const bool before = LogVerbose();
    SetLogVerbose(verbose);
    testing::internal::CaptureStderr();
    write("the line");
    std::string text = testing::internal::GetCapturedStderr();
    SetLogVerbose(before);
    return text;
}

TEST(LogTest, TraceLinesAppearOnlyWhenVerboseWarningsAndErrorsAlways) {
    struct Case {
        const char* name;
        void (*write)(std::string_view);
        // Expected text includes the prefix and the line break; an empty string means nothing was
        // written.
        std::string quiet;
        std::string verbose;
    } cases[] = {
        {"trace", Log, "", "the line\n"},
        {"info", LogInfo, "the line\n", "the line\n"},
        {"warning", LogWarning, "warning: the line\n", "warning: the line\n"},
        {"error", LogError, "error: the line\n", "error: the line\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Captured(false, c.write), c.quiet) << c.name;
        EXPECT_EQ(Captured(true, c.write), c.verbose) << c.name;
    }
}

}  // namespace
}  // namespace gw
