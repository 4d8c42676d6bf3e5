#pragma once
// A survivor's document and the summary of its recorded symptoms, drawn the same way wherever
// the game shows them (the tablet's inspection page, the evacuation sorting screen).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class FieldVisitor;
class Image;
class Survivor;
class Text;

/// The document's widgets; any may be missing.
struct DocumentWidgets {
    Text* fullName = nullptr;
    Text* firstName = nullptr;
    Text* lastName = nullptr;
    Text* sex = nullptr;
    Text* age = nullptr;
    Text* detailOne = nullptr;
    Text* detailTwo = nullptr;
    Text* temperature = nullptr;
    Text* pulse = nullptr;
    Image* photo = nullptr;
    /// The sprite name the photo is registered under.
    const char* photoSprite = "";
};

/// Fills the document from the survivor; with none every field is empty, the vitals read
/// "0.0" and "0" and the photo is hidden. Unmeasured vitals read "0.0" and "0" too.
void ShowDocument(const DocumentWidgets& widgets, const Survivor* survivor);

/// One category's summary block: the block, its header and one row per symptom value.
struct SummaryWidgets {
    GameObject* block = nullptr;
    Text* header = nullptr;
    const std::vector<Ref<GameObject>>* rows = nullptr;
};

/// The summary of one category (0 not-infector, 1 possible, 2 definite): the block shown when
/// anything is recorded, its header "name(count)" in the category's colour, the rows of the
/// recorded values shown and the block fitted to them.
void DrawSymptomSummary(const SummaryWidgets& widgets, int category,
                        const std::vector<int>& values);

/// The document and summary widgets as a screen's scene settings, under the same field names
/// on every screen that shows a survivor's document (the screen derives from it).
struct SurvivorDocumentFields {
    Ref<Text> fullNameText;
    Ref<Text> firstNameText;
    Ref<Text> lastNameText;
    Ref<Text> sexText;
    Ref<Text> ageText;
    Ref<Text> detailOneText;
    Ref<Text> detailTwoText;
    Ref<Text> temperatureText;
    Ref<Text> pulseText;
    Ref<Image> photoImage;
    Ref<GameObject> notInfectorBlock;
    Ref<GameObject> possibleBlock;
    Ref<GameObject> definiteBlock;
    Ref<Text> notInfectorHeader;
    Ref<Text> possibleHeader;
    Ref<Text> definiteHeader;
    std::vector<Ref<GameObject>> notInfectorRows;
    std::vector<Ref<GameObject>> possibleRows;
    std::vector<Ref<GameObject>> definiteRows;

    void VisitDocumentFields(FieldVisitor& v);
    /// ShowDocument on these widgets, the photo registered under `photoSprite`.
    void ShowDocumentOf(const Survivor* survivor, const char* photoSprite) const;
    /// DrawSymptomSummary of one category (0..2; others are ignored).
    void DrawSummaryOf(int category, const std::vector<int>& values) const;
    /// Every summary drawn from what the player recorded for the survivor; with none, hidden.
    void DrawSummariesOf(const Survivor* survivor) const;
};

/// The values the player recorded for the survivor in one category.
std::vector<int> RecordedValues(const Survivor& survivor, int category);

/// `format` with "{0}", "{1}" and "{2}" replaced.
std::string FormatText(std::string format, const std::string& a, const std::string& b = {},
                       const std::string& c = {});

}  // namespace gw
