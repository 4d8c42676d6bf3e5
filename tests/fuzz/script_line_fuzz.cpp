// Any line a script may hold: split into words, numbers and values read, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ScriptLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    gw::app::ScriptLine line = gw::app::ParseScriptLine(text);
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        double number = 0;
        gw::app::ParseNumber(line.Value(i), number);
        (void)line.Name(i, line.words.size() - 1);
        (void)line.Rest(i);
    }
    return 0;
}
