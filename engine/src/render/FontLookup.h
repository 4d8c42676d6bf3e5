#pragma once
// Finds the UI font's files through fontconfig, wherever the system keeps them.
#include <string>

namespace gw::render {

/// The file of the best match for `family` in the regular or bold weight, or "" when
/// fontconfig has nothing the UI can load (only TrueType and OpenType files are taken).
std::string FindFontFile(const std::string& family, bool bold);

}  // namespace gw::render
