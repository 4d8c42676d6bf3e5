/*
 * Loads a text file from the content dir into a named asset and splits text into lines.
 */
#include "engine/io/TextAsset.h"

#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace gw {

// On failure only error is set and out keeps its old content. The name is the file name without
// its extension: "docs/intro.txt" gives "intro".
bool TextAsset::Load(const std::filesystem::path& relativePath, TextAsset& out,
                     std::string& error) {
    std::filesystem::path file = Paths::ContentFile(relativePath);
    std::string text;
    if (!ReadFile(file, text)) {
        error = "cannot read text asset " + file.string();
        return false;
    }
    out = TextAsset(relativePath.stem().string(), std::move(text));
    return true;
}

// Accepts both line endings and keeps empty lines: "a\r\nb\n" gives "a", "b" and "", and empty
// text gives one empty line.
std::vector<std::string> TextAsset::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view piece = text.substr(start, end == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : end - start);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        lines.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace gw
