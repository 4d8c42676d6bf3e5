// The survivors' content keeps the promises the code relies on: names one per line, every
// mark kind paintable on each paint type it allows (the tutorial's mark too), luggage sets
// with sizes 1 to 3 and ids matching their place, and pictures for every kind.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Localization.h"
#include "engine/io/TextAsset.h"
#include "game/survivors/LuggageItem.h"
#include "game/survivors/NameLists.h"
#include "game/survivors/SurvivorContent.h"

namespace gw::testing {
namespace {

// The sample covers outer spaces, a CRLF ending, an empty line and a line of spaces only. The last
// must count as blank too, so emptiness has to be judged after trimming.
TEST(SurvivorContent, NameListsTrimAndSkipBlankLines) {
    EXPECT_EQ(NameLists::Parse("  Ada \nBo\r\n\n  \nCy\n"),
              (std::vector<std::string>{"Ada", "Bo", "Cy"}));
    EXPECT_TRUE(NameLists::Parse("").empty());
    Engine engine;
    const struct {
        const char* file;
        // A lower bound, so a list may grow without a change here.
        std::size_t least;
    } lists[] = {{"names/FirstNames.txt", 60},
                 {"names/LastNames.txt", 60},
                 {"names/DetailOne.txt", 30},
                 {"names/DetailTwo.txt", 30}};
    for (const auto& l : lists) {
        TextAsset asset;
        std::string error;
        ASSERT_TRUE(TextAsset::Load(l.file, asset, error)) << error;
        const auto raw = asset.Lines();
        for (const std::string& line : raw)
            EXPECT_FALSE(line.empty()) << l.file << " has an empty line";
        EXPECT_GE(raw.size(), l.least) << l.file;
        // Equal counts mean Parse dropped nothing, which also catches a line of only spaces that
        // the check for empty lines could let through.
        EXPECT_EQ(NameLists::Parse(asset.text()).size(), raw.size());
    }
}

TEST(SurvivorContent, EveryMarkKindCanBePaintedWhereItIsAllowed) {
    // Placement indexes, matched against ScarPlacement::index at the end of this test. Index 5,
    // for example, is in neither set, while 3 is ruled out for women only.
    const std::set<int> excludedFemale{0, 1, 2, 3, 4, 6, 8, 9};
    const std::set<int> excludedMale{0, 1, 2, 4, 6, 7};
    const auto scars = SurvivorContent::ScarDefinitions();
    ASSERT_EQ(scars.size(), 12u);
    std::set<const Texture2D*> pictures;
    for (int k = 0; k < kMarkKindCount; ++k) {
        const ScarData& scar = scars[k];
        // A kind doubles as the position of its definition, and the tutorial lookup below casts
        // MarkKind straight to an index.
        EXPECT_EQ(static_cast<int>(scar.kind), k);
        ASSERT_NE(scar.mainTexture, nullptr);
        // With a repeating wrap mode the picture would tile over the rest of the surface once it
        // is scaled and offset to its placement.
        EXPECT_EQ(scar.mainTexture->wrapMode, TextureWrapMode::Clamp);
        pictures.insert(scar.mainTexture.get());
        // Comparing the two conditions checks both directions: kinds 0 to 3 must lack a second
        // texture and kinds 4 to 11 must have one.
        EXPECT_EQ(scar.secondTexture == nullptr, k < 4);  // halos only for possible and definite
        // A placed mark is looked up again with placements.at(mark.placement), so index and
        // position have to agree.
        for (int i = 0; i < static_cast<int>(scar.placements.size()); ++i)
            EXPECT_EQ(scar.placements[i].index, i);
        for (PaintType type : scar.allowedPaintTypes) {
            const auto count =
                std::count_if(scar.placements.begin(), scar.placements.end(),
                              [type](const ScarPlacement& p) { return p.paintType == type; });
            EXPECT_GT(count, 0) << "kind " << k << " type " << static_cast<int>(type);
        }
    }
    // The set holds texture pointers, so twelve entries mean that no two kinds share a main
    // picture object.
    EXPECT_EQ(pictures.size(), 12u);
    // The tutorial's definite MarkB keeps an arm placement clear of both exclusion lists.
    const ScarData& tutorial = scars[static_cast<int>(MarkKind::DefiniteMarkB)];
    // Each list is tried on its own: the mark needs a free Body2 placement for either sex, not
    // necessarily the same one.
    for (const auto* excluded : {&excludedFemale, &excludedMale}) {
        int left = 0;
        for (const ScarPlacement& p : tutorial.placements)
            if (p.paintType == PaintType::Body2 && !excluded->count(p.index)) ++left;
        EXPECT_GT(left, 0);
    }
    EXPECT_FALSE(SurvivorContent::FaceDetailTextures().empty());
    EXPECT_GE(SurvivorContent::HairGradients().size(), 2u);
}

TEST(SurvivorContent, LuggageSetsHaveSizesOneToThreeAndIdsInOrder) {
    Engine engine;
    bool exempt = false;
    for (ItemClass type : {ItemClass::Ordinary, ItemClass::Contraband, ItemClass::InfectionSign}) {
        std::set<int> sizes;
        const auto templates = SurvivorContent::ItemTemplates(type);
        ASSERT_GE(templates.size(), 3u);
        for (int i = 0; i < static_cast<int>(templates.size()); ++i) {
            std::string text;
            ASSERT_TRUE(ReadFile(engine.config().contentDir / templates[i], text)) << templates[i];
            const Json doc = Json::parse(text);
            const Json* item = nullptr;
            // Looks at the root object's own components; an item component on a child object would
            // not be found.
            for (const Json& c : doc["root"]["components"])
                if (c["type"] == "LuggageItem") item = &c;
            ASSERT_NE(item, nullptr) << templates[i];
            // Survivors keep their items as template ids, so the id has to equal the template's
            // place in its set.
            EXPECT_EQ((*item)["id"], i);
            EXPECT_EQ((*item)["itemClass"], static_cast<int>(type));
            const int size = LuggageItem::TemplateSize(templates[i]);
            EXPECT_EQ((*item)["size"], size);
            EXPECT_GE(size, 1);
            // An item lies on neighbouring cells of one row and a row has three, so an item of
            // size 4 could never be laid out.
            EXPECT_LE(size, 3);
            sizes.insert(size);
            // The field may be left out of a template, which then counts as not exempt.
            if (type == ItemClass::Ordinary && item->value("exemptFromFine", false)) exempt = true;
        }
        // Signs need not come in all three sizes, though each one still has to be between 1 and 3.
        if (type != ItemClass::InfectionSign) {
            EXPECT_EQ(sizes.size(), 3u);
        }
    }
    EXPECT_TRUE(exempt);
    // A missing template gives -1, which cannot be mistaken for a real size.
    EXPECT_EQ(LuggageItem::TemplateSize("prefabs/Luggage/NoSuchItem.json"), -1);
}

TEST(SurvivorContent, SpeechLineSetsAreSpokenByTheSurvivor) {
    Engine engine;
    Localization::Reload();
    for (const char* set : {"ARRIVAL", "LIQUIDATION", "BLOCK", "CONFISCATION", "QUARANTINE"}) {
        const auto lines = SurvivorContent::Lines(set);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(SurvivorContent::kLinesPerSet));
        for (const SpeechLine& line : lines) {
            EXPECT_FALSE(line.speaksOnPanel);
            // rfind with start position 0 can match at the very beginning only, so this is a
            // prefix test: the set BLOCK needs keys starting with SURVIVOR_BLOCK_.
            EXPECT_EQ(line.textKey.rfind(std::string("SURVIVOR_") + set + "_", 0), 0u);
            EXPECT_TRUE(Localization::Has(line.textKey)) << line.textKey;
        }
    }
}

}  // namespace
}  // namespace gw::testing
