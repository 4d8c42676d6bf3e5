/*
 * Fills a survivor's document and three symptom summaries in widgets that a screen supplies.
 * SurvivorDocumentFields resolves its references to plain pointers at each call and hands them to
 * the free functions ShowDocument and DrawSymptomSummary, which keep no state between calls.
 * Recorded symptoms travel as ints: RecordedValues converts a category's enum list, each value
 * picks the row of the same index, and FitBlock then sizes the block to the rows shown. Categories
 * run from 0 to 2, and other numbers draw nothing.
 */
#include "game/inspection/SurvivorDocumentView.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/render/Sprites.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/survivors/Survivor.h"

namespace gw {

namespace {

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Turns any of the three symptom enum lists into ints, so that one drawing routine serves every
// category.
template <class T>
std::vector<int> Values(const std::vector<T>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    for (T v : list) out.push_back(static_cast<int>(v));
    return out;
}

/// Sizes a summary block to its header and the rows shown in its grid.
void FitBlock(GameObject* block, const std::vector<Ref<GameObject>>& rows, int shown) {
    // The grid is looked for on the parent of the first row, so a block without rows, or one
    // lacking any of the components needed, keeps its height.
    LayoutElement* element = block ? block->GetComponent<LayoutElement>() : nullptr;
    GameObject* first = rows.empty() ? nullptr : rows.front().Get();
    Transform* container = first ? first->transform()->parent() : nullptr;
    GridLayoutGroup* grid =
        container ? container->gameObject()->GetComponent<GridLayoutGroup>() : nullptr;
    RectTransform* blockRect = block ? block->GetComponent<RectTransform>() : nullptr;
    RectTransform* gridRect =
        container ? container->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!element || !grid || !blockRect || !gridRect) return;
    const int columns = grid->constraint == GridConstraint::FixedColumnCount
                            ? std::max(grid->constraintCount, 1)
                            : 1;
    // Rounds up to whole lines: 5 rows in 2 columns give (5 + 1) / 2 = 3, and 0 rows give 0.
    const int lines = (shown + columns - 1) / columns;
    // Whatever part of the block's height the grid does not take counts as header. A block 200
    // high with a grid 160 high leaves 40; three lines of 30 with spacing 5 and no padding then
    // make 40 + 90 + 10 = 140.
    const float header = blockRect->size().y - gridRect->size().y;
    element->preferredHeight = header + grid->padding.top + grid->padding.bottom +
                               lines * grid->cellSize.y +
                               static_cast<float>(std::max(lines - 1, 0)) * grid->spacing.y;
}

}  // namespace

std::string FormatText(std::string format, const std::string& a, const std::string& b,
                       const std::string& c) {
    const std::string args[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        std::string mark = "{";
        mark += std::to_string(i);
        mark += '}';
        // The search resumes behind the inserted text, so an argument that itself contains the
        // mark cannot make the loop endless.
        for (std::size_t at = format.find(mark); at != std::string::npos;
             at = format.find(mark, at + args[i].size()))
            format.replace(at, mark.size(), args[i]);
    }
    return format;
}

void ShowDocument(const DocumentWidgets& w, const Survivor* value) {
    SetText(w.fullName, value ? value->FullName() : std::string());
    SetText(w.firstName, value ? value->FirstName() : std::string());
    SetText(w.lastName, value ? value->LastName() : std::string());
    SetText(w.sex, value ? value->SexText() : std::string());
    SetText(w.age, value ? value->AgeText() : std::string());
    SetText(w.detailOne, value ? value->DetailOneText() : std::string());
    SetText(w.detailTwo, value ? value->DetailTwoText() : std::string());
    // Without a survivor the vitals show "--", while the other texts are emptied.
    SetText(w.temperature, value ? value->TemperatureText() : std::string("--"));
    SetText(w.pulse, value ? value->PulseText() : std::string("--"));
    if (Image* photo = w.photo) {
        photo->gameObject()->SetActive(value != nullptr);
        if (value && value->Photo()) {
            // The image refers to its sprite by name, so the picture is registered under that name
            // first. A survivor without a photo leaves the image object active with no sprite.
            SpriteLibrary::Get().Register(w.photoSprite, value->Photo());
            photo->sprite = w.photoSprite;
        } else {
            photo->sprite.clear();
        }
    }
}

void DrawSymptomSummary(const SummaryWidgets& w, int category, const std::vector<int>& values) {
    static constexpr const char* kFormats[] = {"{0}<color=green>({1})</color>",
                                               "{0}<color=orange>({1})</color>",
                                               "{0}<color=red>({1})</color>"};
    static constexpr const char* kNames[] = {
        "SYMPTOM_CATEGORY_SICK", "SYMPTOM_CATEGORY_SICK_OR_VIRUS", "SYMPTOM_CATEGORY_VIRUS"};
    if (category < 0 || category > 2) return;
    if (w.block) w.block->SetActive(!values.empty());
    // The header counts the recorded values, not the rows: values {0, 2, 9} with 8 rows give (3)
    // and two rows shown.
    SetText(w.header, FormatText(kFormats[category], GameUtils::Localize(kNames[category]),
                                 std::to_string(values.size())));
    if (!w.rows) return;
    const std::vector<Ref<GameObject>>& list = *w.rows;
    int shownCount = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The row's position in the list is the symptom value, so the rows must stay in enum
        // order.
        const bool shown =
            std::find(values.begin(), values.end(), static_cast<int>(i)) != values.end();
        if (GameObject* row = list[i].Get()) row->SetActive(shown);
        shownCount += shown ? 1 : 0;
    }
    FitBlock(w.block, list, shownCount);
}

std::vector<int> RecordedValues(const Survivor& survivor, int category) {
    switch (category) {
        case 0:
            return Values(survivor.RecordedNotInfectors());
        case 1:
            return Values(survivor.RecordedPossibleInfectors());
        case 2:
            return Values(survivor.RecordedDefiniteInfectors());
        default:
            return {};
    }
}

void SurvivorDocumentFields::VisitDocumentFields(FieldVisitor& v) {
    GW_FIELD(v, fullNameText);
    GW_FIELD(v, firstNameText);
    GW_FIELD(v, lastNameText);
    GW_FIELD(v, sexText);
    GW_FIELD(v, ageText);
    GW_FIELD(v, detailOneText);
    GW_FIELD(v, detailTwoText);
    GW_FIELD(v, temperatureText);
    GW_FIELD(v, pulseText);
    GW_FIELD(v, photoImage);
    GW_FIELD(v, notInfectorBlock);
    GW_FIELD(v, possibleBlock);
    GW_FIELD(v, definiteBlock);
    GW_FIELD(v, notInfectorHeader);
    GW_FIELD(v, possibleHeader);
    GW_FIELD(v, definiteHeader);
    GW_FIELD(v, notInfectorRows);
    GW_FIELD(v, possibleRows);
    GW_FIELD(v, definiteRows);
}

void SurvivorDocumentFields::ShowDocumentOf(const Survivor* survivor,
                                            const char* photoSprite) const {
    // Filled by position: the order must match DocumentWidgets, and two swapped Text pointers
    // would still compile.
    ShowDocument({fullNameText.Get(), firstNameText.Get(), lastNameText.Get(), sexText.Get(),
                  ageText.Get(), detailOneText.Get(), detailTwoText.Get(), temperatureText.Get(),
                  pulseText.Get(), photoImage.Get(), photoSprite},
                 survivor);
}

void SurvivorDocumentFields::DrawSummaryOf(int category, const std::vector<int>& values) const {
    // Checked here too, since the category indexes the array before DrawSymptomSummary could
    // reject it.
    if (category < 0 || category > 2) return;
    const SummaryWidgets summaries[] = {
        {notInfectorBlock.Get(), notInfectorHeader.Get(), &notInfectorRows},
        {possibleBlock.Get(), possibleHeader.Get(), &possibleRows},
        {definiteBlock.Get(), definiteHeader.Get(), &definiteRows}};
    DrawSymptomSummary(summaries[category], category, values);
}

void SurvivorDocumentFields::DrawSummariesOf(const Survivor* survivor) const {
    for (int category = 0; category < 3; ++category) {
        if (survivor) {
            DrawSummaryOf(category, RecordedValues(*survivor, category));
            continue;
        }
        // Only the blocks are hidden; headers and rows keep their last content until a survivor is
        // drawn again.
        const Ref<GameObject>* blocks[] = {&notInfectorBlock, &possibleBlock, &definiteBlock};
        if (GameObject* block = blocks[category]->Get()) block->SetActive(false);
    }
}

}  // namespace gw
