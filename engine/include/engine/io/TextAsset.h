#pragma once
// A text file shipped with the content (name lists, notes), read whole.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

class TextAsset {
public:
    TextAsset() = default;
    TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

    /// Reads `relativePath` under the content dir ("names/FirstNames.txt"). False with `error`
    /// naming the file when it is missing or unreadable.
    static bool Load(const std::filesystem::path& relativePath, TextAsset& out,
                     std::string& error);

    /// The file name without its extension.
    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }

    /// The text split at every line feed, one trailing carriage return dropped from each piece
    /// (files saved on Windows read the same). Every piece is kept, empty ones included, so N
    /// line feeds always give N + 1 pieces: a file ending in a line feed ends with an empty
    /// piece. Callers that do not want empty entries filter them.
    std::vector<std::string> Lines() const { return SplitLines(text_); }
    static std::vector<std::string> SplitLines(std::string_view text);

private:
    std::string name_;
    std::string text_;
};

}  // namespace gw
