#pragma once
// The full-screen report at the end of a working day: one row per ledger row that had
// bookings, income and expenses apart, their totals and the day's net result. Its button
// leads on to the night: the alarm before an attack, the defense preparation on an
// evacuation day, or the next morning.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/LedgerEntry.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Button;
class CanvasGroup;
class ReportRow;
class Text;

class DailyReportScreen final : public Component, public SceneSingleton<DailyReportScreen> {
    GW_COMPONENT(DailyReportScreen)
public:
    // Scene settings.
    Ref<CanvasGroup> panel;
    /// The list containers; scripts reach row k as DailyReportScreen/incomeRows/k, so the
    /// containers are named incomeRows and expenseRows.
    Ref<Transform> incomeList;
    Ref<Transform> expenseList;
    /// Prefab of one row, made on demand inside the lists and reused on every showing.
    std::string rowTemplate = "prefabs/ReportRow.json";
    Ref<Text> incomeTotalText;
    Ref<Text> expenseTotalText;
    Ref<Text> netText;
    Ref<Button> continueButton;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// Shows (and fills) or hides the screen; the ambience pauses while it is shown.
    void Show(bool isActive);
    bool IsShown() const;
    /// The button: on to the night or the next morning.
    void Continue();
    /// Raised by Continue on a night without an event: the next morning is due.
    ui::Event<> MorningRequested;
    /// Raised by Continue after an attack night's or an evacuation day's report: the game
    /// flow arms the defense computer or opens the escort's preparation screen.
    ui::Event<> NightRequested;

    /// "<color=green>[$1850]</color>", "<color=red>[-$150]</color>", "<color=grey>[$0]</color>".
    static std::string NetText(int net);

    const std::vector<Ref<ReportRow>>& incomeRows() const { return incomeRows_; }
    const std::vector<Ref<ReportRow>>& expenseRows() const { return expenseRows_; }

private:
    void Fill();
    /// Fills the rows of one list, making rows as needed and hiding the rest; the sum.
    int FillList(const std::vector<LedgerEntry>& entries, std::vector<Ref<ReportRow>>& rows,
                 Transform* list, const char* rowName);

    std::vector<Ref<ReportRow>> incomeRows_;
    std::vector<Ref<ReportRow>> expenseRows_;
};

}  // namespace gw
