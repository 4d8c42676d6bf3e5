/*
 * Writes log lines to stderr, with a prefix for warnings and errors. Log prints only when verbose
 * output is on, which the environment decides at first use and SetLogVerbose can override.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gw {
namespace {

bool VerboseFromEnvironment() {
    // Unset, empty or "0" means off; any other value, even "false", turns it on.
    const char* value = std::getenv("GW_VERBOSE");
    return value && *value && std::strcmp(value, "0") != 0;
}

bool& Verbose() {
    static bool verbose = VerboseFromEnvironment();
    return verbose;
}

void Write(const char* prefix, std::string_view message) {
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

}  // namespace

void Log(std::string_view message) {
    if (Verbose()) Write("", message);
}

void LogInfo(std::string_view message) {
    Write("", message);
}

void LogWarning(std::string_view message) {
    Write("warning: ", message);
}

void LogError(std::string_view message) {
    Write("error: ", message);
}

void SetLogVerbose(bool verbose) {
    Verbose() = verbose;
}

bool LogVerbose() {
    return Verbose();
}

}  // namespace gw
