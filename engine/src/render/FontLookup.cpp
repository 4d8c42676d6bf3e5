/*
 * Asks fontconfig for the font nearest to a family and weight, and returns its path if the format
 * is an outline one the UI can load. An empty string covers a failed start, no match and an
 * unsuitable format alike.
 */
#include "render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <string_view>

namespace gw::render {

std::string FindFontFile(const std::string& family, bool bold) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: they apply the configured aliases and
    // fill in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};

    std::string file;
    FcChar8* path = nullptr;
    FcChar8* format = nullptr;
    FcBool scalable = FcFalse;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
        FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
        // The atlas is built by stb_truetype: outline fonts only, no bitmap formats.
        std::string_view kind(reinterpret_cast<const char*>(format));
        // The path belongs to the match, so it is copied before the match is destroyed.
        if (kind == "TrueType" || kind == "CFF") file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
    return file;
}

}  // namespace gw::render
