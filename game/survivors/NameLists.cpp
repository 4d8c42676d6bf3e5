/*
 * Reads four text files into lists and hands out random entries from them. Awake triggers the
 * load, which passes each file's text through Parse into the list at the same index, and the draws
 * then pick from those lists. Before the load, or when a file can't be read, draws from its list
 * give an empty string.
 */
#include "game/survivors/NameLists.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/TextAsset.h"

namespace gw {

namespace {

std::string Trim(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

}  // namespace

void NameLists::Visit(FieldVisitor& v) {
    GW_FIELD(v, firstNamesAsset);
    GW_FIELD(v, lastNamesAsset);
    GW_FIELD(v, detailOneAsset);
    GW_FIELD(v, detailTwoAsset);
}

void NameLists::Awake() {
    Load();
}

std::vector<std::string> NameLists::Parse(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : TextAsset::SplitLines(text)) {
        std::string entry = Trim(line);
        if (!entry.empty()) out.push_back(std::move(entry));
    }
    return out;
}

void NameLists::Load() {
    // The order fixes what each index means: the draws in the header use 0 for first names through
    // 3 for the second detail line.
    const std::array<const std::string*, 4> paths{&firstNamesAsset, &lastNamesAsset,
                                                  &detailOneAsset, &detailTwoAsset};
    for (int i = 0; i < 4; ++i) {
        TextAsset asset;
        std::string error;
        if (!TextAsset::Load(*paths[i], asset, error)) {
            LogError("NameLists: " + error);
            // A failed reload drops the old entries of this list only; the loop goes on with the
            // other files.
            lists_[i].clear();
            continue;
        }
        lists_[i] = Parse(asset.text());
    }
    loaded_ = true;
}

std::string NameLists::Draw(int index) const {
    const auto& list = lists_[index];
    if (list.empty()) return {};
    return list[Random::Range(0, static_cast<int>(list.size()))];
}

GW_REGISTER_COMPONENT(NameLists);

}  // namespace gw
