/*
 * Turns the day's ledger into two lists of rows, their totals and a coloured net figure, and sends
 * the player on when the button is pressed. Show reveals the panel and then calls Fill, which
 * reads the entries from GameDataManager afresh. FillList keeps its row objects between showings
 * in incomeRows_ and expenseRows_ and hides those it has no entry for. Continue picks one of two
 * events from the day manager's state and then hides the panel; what follows is left to the
 * listeners.
 */
#include "game/days/DailyReportScreen.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/days/ReportRow.h"

namespace gw {

void DailyReportScreen::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, incomeList);
    GW_FIELD(v, expenseList);
    GW_FIELD(v, rowTemplate);
    GW_FIELD(v, incomeTotalText);
    GW_FIELD(v, expenseTotalText);
    GW_FIELD(v, netText);
    GW_FIELD(v, continueButton);
}

void DailyReportScreen::Awake() {
    if (Button* button = continueButton.Get())
        button->onClick.AddListener(this, [this] { Continue(); });
    if (CanvasGroup* group = panel.Get()) group->SetShown(false);
}

bool DailyReportScreen::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void DailyReportScreen::Show(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    if (auto* data = GameDataManager::Instance()) data->SetAmbienceActive(!isActive);
    if (isActive) Fill();
}

std::string DailyReportScreen::NetText(int net) {
    const char* colour = net == 0 ? "grey" : (net > 0 ? "green" : "red");
    const char* sign = net < 0 ? "-" : "";
    // Widening to long long before llabs covers the smallest int too, whose absolute value does
    // not fit in an int.
    return std::string("<color=") + colour + ">[" + sign + "$" +
           std::to_string(std::llabs(static_cast<long long>(net))) + "]</color>";
}

int DailyReportScreen::FillList(const std::vector<LedgerEntry>& entries,
                                std::vector<Ref<ReportRow>>& rows, Transform* list,
                                const char* rowName) {
    // Rows destroyed since the last showing are dropped first, so the references left can be used
    // by index below.
    std::erase_if(rows, [](const Ref<ReportRow>& r) { return !r; });
    int sum = 0;
    std::size_t k = 0;
    for (const LedgerEntry& entry : entries) {
        if (k >= rows.size()) {
            GameObject* made = Instantiate(rowTemplate, list);
            ReportRow* row = made ? made->GetComponent<ReportRow>() : nullptr;
            if (!row) {
                LogError("DailyReportScreen: the row template " + rowTemplate +
                         " gives no ReportRow");
                if (made) Destroy(made);
                // The amount still counts without a row, so the total does not depend on the
                // template.
                sum += entry.amount;
                ++k;
                continue;
            }
            made->name = rowName;
            rows.emplace_back(row);
        }
        if (k < rows.size()) {
            ReportRow* row = rows[k].Get();
            row->gameObject()->SetActive(true);
            row->Fill(entry);
        }
        sum += entry.amount;
        ++k;
    }
    // Rows beyond the entries are hidden, not destroyed: with five rows and three entries, rows 3
    // and 4 wait for a longer day.
    for (; k < rows.size(); ++k) rows[k]->gameObject()->SetActive(false);
    if (list)
        if (auto* layout = list->gameObject()->GetComponent<LayoutGroup>()) layout->Rebuild();
    return sum;
}

void DailyReportScreen::Fill() {
    auto* data = GameDataManager::Instance();
    if (!data) return;
    const int incomeSum =
        FillList(data->GetIncomeEntries(), incomeRows_, incomeList.Get(), "incomeRow");
    const int expenseSum =
        FillList(data->GetExpenseEntries(), expenseRows_, expenseList.Get(), "expenseRow");
    if (Text* t = incomeTotalText.Get()) {
        std::string label = "$";
        label += std::to_string(incomeSum);
        t->text = std::move(label);
    }
    if (Text* t = expenseTotalText.Get())
        t->text = "-$" + std::to_string(std::llabs(static_cast<long long>(expenseSum)));
    // The plain sum is the net because expense amounts are expected to be negative: 2000 and -150
    // give 1850.
    if (Text* t = netText.Get()) t->text = NetText(incomeSum + expenseSum);
}

void DailyReportScreen::Continue() {
    if (auto* audio = AudioManager::Instance()) audio->Play("ButtonClick");
    DayManager* days = DayManager::Instance();
    if (days && (days->IsAttackNight() || days->IsEvacuationDay())) {
        // Leaving the report completes the bed step of day 3; step 10 takes the marker off the
        // bed.
        if (days->Day() == 3 && days->TutorialStep() == 9) days->SetTutorialStep(10);
        if (NightRequested.listenerCount() == 0)
            LogError("DailyReportScreen: nothing begins the night of day " +
                     std::to_string(days->Day()));
        NightRequested.Invoke();
    } else {
        MorningRequested.Invoke();
    }
    Show(false);
}

GW_REGISTER_COMPONENT(DailyReportScreen);

}  // namespace gw
