#pragma once
// The four name lists of the survivors' documents: first names, last names and two detail
// lines, one entry a line in text files under data/names/.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class NameLists final : public Component, public SceneSingleton<NameLists> {
    GW_COMPONENT(NameLists)
public:
    // Content paths, relative to the content dir.
    std::string firstNamesAsset = "names/FirstNames.txt";
    std::string lastNamesAsset = "names/LastNames.txt";
    std::string detailOneAsset = "names/DetailOne.txt";
    std::string detailTwoAsset = "names/DetailTwo.txt";

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// Loads the four files now (Awake does it once).
    void Load();
    /// Splits a text at line feeds and trims each piece. Blank pieces (a trailing line feed,
    /// an empty line) are left out: a document never shows an empty name.
    static std::vector<std::string> Parse(const std::string& text);

    /// Uniform draws; the empty text when a list has no entries.
    std::string RandomFirstName() const { return Draw(0); }
    std::string RandomLastName() const { return Draw(1); }
    std::string RandomDetailOne() const { return Draw(2); }
    std::string RandomDetailTwo() const { return Draw(3); }
    const std::vector<std::string>& List(int index) const { return lists_.at(index); }

private:
    std::string Draw(int index) const;
    std::array<std::vector<std::string>, 4> lists_;
    bool loaded_ = false;
};

}  // namespace gw
