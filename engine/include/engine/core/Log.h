#pragma once
// Logging goes to stderr; stdout belongs to automation results.
#include <string_view>

namespace gw {
void Log(std::string_view message);
void LogError(std::string_view message);
}  // namespace gw
