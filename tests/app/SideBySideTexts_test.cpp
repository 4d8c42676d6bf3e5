// Texts that stand side by side on one panel of the real game scene (a label and its value, the
// name, count and amount of a report row) are drawn where neither covers the other, at a 16:9
// window, a 16:10 window and a phone, in English and in German. Each label fitting its own box
// is not enough: two boxes may overlap, and a right-aligned label then runs into the value next
// to it (the defeat panel's "Losses to cover" ran under its amount).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/GameDataManager.h"
#include "game/days/DailyReportScreen.h"
#include "tests/game/ui/PlayedScene.h"
#include "tests/game/ui/Readability.h"

namespace gw::testing {
namespace {

// The screens of the day's end and the night.
const std::set<std::string> kScreens = {"DailyReportScreen", "EvacuationScreen",
                                        "DefensePrepScreen", "VictoryPanel", "DefeatPanel"};

struct Drawn {
    const Text* label;
    ui::Rect rect;  // where its letters are, on screen (y up)
};

class SideBySideTexts : public PlayedScene, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Preferences::SetString("Language", GetParam());
        Boot();
        // The longest figures the screens show: a report row each side, a large loss.
        GameDataManager* data = GameDataManager::Existing();
        data->BookMoney(LedgerCategory::MoveToBlock, 35000, 100);
        data->BookMoney(LedgerCategory::KillPenalty, -130000, 100);
        DailyReportScreen::Instance()->Show(true);
        if (Text* penalty = ui::FindControl<Text>("DefeatPanel/penaltyText"))
            penalty->text = "$12600";
        engine->Step(1 / 60.f);
    }

    /// Where the letters of each shown label of the screens are drawn.
    std::vector<Drawn> DrawnTexts() {
        std::vector<Canvas*> canvases;
        ui::CollectCanvases(canvases);
        std::vector<Drawn> out;
        for (Canvas* c : canvases) {
            if (!kScreens.count(c->gameObject()->name)) continue;
            std::vector<Text*> texts;
            c->gameObject()->GetComponentsInChildren(texts, false);
            for (const Text* label : texts) {
                if (label->PlainText().find_first_not_of(' ') == std::string::npos) continue;
                const RectTransform* rect = label->rectTransform();
                const ui::Rect local = rect->rect();
                const ui::Rect box = rect->GetWorldRect();
                if (local.height <= 0 || local.width <= 0) continue;
                const float size = Screen::TextPixelSize(static_cast<float>(label->fontSize),
                                                         box.height / local.height);
                const render::TextExtent e = render::MeasureText(*label, size, box.width);
                const float w = std::min(e.size.x, box.width);
                const float h = std::min(e.size.y, box.height);
                const float x = box.x + (box.width - w) * ui::AlignX(label->alignment);
                const float top = box.yMax() - (box.height - h) * ui::AlignY(label->alignment);
                out.push_back({label, ui::Rect(x, top - h, w, h)});
            }
        }
        return out;
    }
};

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    const float slack = 1.f;
    return a.xMin() + slack < b.xMax() && b.xMin() + slack < a.xMax() &&
           a.yMin() + slack < b.yMax() && b.yMin() + slack < a.yMax();
}

TEST_P(SideBySideTexts, NoTextOfAPanelIsDrawnOverTheTextBesideIt) {
    int pairs = 0;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 600}, std::pair{1560, 720}}) {
        Screen::SetSize(w, h);
        engine->Step(1 / 60.f);
        ui::RebuildLayouts();
        const std::vector<Drawn> drawn = DrawnTexts();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const Transform* parent = drawn[i].label->transform()->parent();
                if (parent != drawn[j].label->transform()->parent()) continue;
                ++pairs;
                EXPECT_FALSE(Overlap(drawn[i].rect, drawn[j].rect))
                    << PathOf(drawn[i].label->gameObject()) << " \"" << drawn[i].label->PlainText()
                    << "\" and " << PathOf(drawn[j].label->gameObject()) << " \""
                    << drawn[j].label->PlainText() << "\" at " << w << "x" << h;
            }
        }
    }
    EXPECT_GT(pairs, 20) << "the screens' labels were found";
}

INSTANTIATE_TEST_SUITE_P(Languages, SideBySideTexts, ::testing::Values("en", "de"));

}  // namespace
}  // namespace gw::testing
