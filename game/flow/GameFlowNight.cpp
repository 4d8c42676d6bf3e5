// The night's part of the game's running order: a won, paid or abandoned night begins the
// next morning, a retried attack night goes back to the day's view first; a night under way
// is on disk, so a game left during it comes back to that night, not to its day; and a scene
// whose nights cannot be fought does not load.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/platform/Application.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/days/DailyReportScreen.h"
#include "game/days/DayManager.h"
#include "game/defense/AttackDirector.h"
#include "game/defense/DefeatPanel.h"
#include "game/defense/DefensePC.h"
#include "game/defense/DefensePrepScreen.h"
#include "game/defense/EffectPool.h"
#include "game/defense/VictoryPanel.h"
#include "game/flow/GameFlow.h"
#include "game/ui/HintPanel.h"
#include "game/ui/TutorialPointer.h"

namespace gw {

namespace {

constexpr const char* kNightKey = "Night";
// The tutorial's step of day 3 once the report sent the player to the defense computer.
constexpr int kDayThreeNightStep = 10;
// A step past every lesson of a tutorial day: a night resumed on day 5 plays none of them.
constexpr int kPastTheLessons = 100;

// The night still to fight when the game was left: its day (0 for none) and the balance the
// day closed with.
struct NightSaveRecord {
    int day = 0;
    int money = 0;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, day);
        GW_FIELD(v, money);
    }
};

bool HasNight(int day) {
    return DayManager::IsAttackNight(day) || DayManager::IsEvacuationDay(day);
}

}  // namespace

void GameFlow::WireNight() {
    if (VictoryPanel* victory = VictoryPanel::Instance())
        victory->MorningRequested.AddListener(this, [this] {
            EndNight();
            StartNewDay(true);
        });
    if (DefeatPanel* defeat = DefeatPanel::Instance()) {
        defeat->MorningRequested.AddListener(this, [this] {
            EndNight();
            StartNewDay(true);
        });
        defeat->AttackRetried.AddListener(this, [this] {
            // Tried again from the start: the player back where the day began, the computer armed.
            ResetDayView();
            PlacePlayer();
            if (DefensePC* pc = DefensePC::Instance()) pc->SetArmed(true);
        });
    }
    if (DailyReportScreen* report = DailyReportScreen::Instance())
        report->NightRequested.AddListener(this, [this] { BeginNight(); });
    if (GameDataManager* data = GameDataManager::Instance())
        data->NewDaySaving.AddListener(this, [this] { StoreNightEntry(); });
    // A night already won is kept: leaving on the victory panel begins the morning it offers.
    Application::AddQuitHandler(this, [] {
        VictoryPanel* victory = VictoryPanel::Existing();
        if (victory && victory->IsShown()) victory->Continue();
    });
}

void GameFlow::BeginNight() {
    const DayManager* days = DayManager::Instance();
    if (days && days->IsAttackNight()) {
        if (DefensePC* pc = DefensePC::Instance()) pc->SetArmed(true);
        if (auto* audio = AudioManager::Instance()) audio->Play("Alarm", true);
        CommitNight();
        return;
    }
    // The convoy's escort starts from the preparation screen; a screen that cannot open must
    // not strand the player after the report: the next morning comes instead.
    DefensePrepScreen* prep = DefensePrepScreen::Instance();
    if (prep) prep->SetVisible(true);
    if (!prep || !prep->IsVisible())
        StartNewDay(true);
    else
        CommitNight();
}

void GameFlow::CommitNight() {
    GameDataManager* data = GameDataManager::Instance();
    const DayManager* days = DayManager::Instance();
    if (!data || !days || !data->IsDayClosed() || !HasNight(days->Day())) return;
    nightDay_ = days->Day();
    nightMoney_ = data->Money();
    data->SaveGame(true);
}

void GameFlow::EndNight() {
    nightDay_ = 0;
    nightMoney_ = 0;
}

void GameFlow::StoreNightEntry() {
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    const DayManager* days = DayManager::Instance();
    NightSaveRecord record;
    if (nightDay_ > 0 && days && days->Day() == nightDay_ && data->IsDayClosed()) {
        record.day = nightDay_;
        record.money = nightMoney_;
    }
    data->SetEntry(kNightKey, ToJsonText(record));
}

bool GameFlow::SavedNightPending() {
    EndNight();
    const GameDataManager* data = GameDataManager::Instance();
    const DayManager* days = DayManager::Instance();
    const std::string text = data ? data->GetEntry(kNightKey) : std::string();
    if (text.empty() || !days) return false;
    NightSaveRecord record;
    if (!FromJsonText(text, record)) {
        LogError("the night entry is not a record; the saved day is played from its start");
        return false;
    }
    if (record.day <= 0 || record.day != days->Day() || !HasNight(record.day)) return false;
    nightDay_ = record.day;
    nightMoney_ = record.money;
    return true;
}

void GameFlow::ResumeNight() {
    GameDataManager* data = GameDataManager::Instance();
    DayManager* days = DayManager::Instance();
    if (!data || !days) return;
    data->SetDayClosed(true);
    data->SetMoney(nightMoney_);
    if (days->IsAttackNight()) {
        if (days->Day() == 3) {
            // The day's first lesson (the pointer at the tablet) is long over.
            if (auto* pointer = TutorialPointer::Instance()) pointer->SetShown(false, false);
            days->SetTutorialStep(kDayThreeNightStep);
        }
        if (DefensePC* pc = DefensePC::Instance()) pc->SetArmed(true);
        if (auto* audio = AudioManager::Instance()) audio->Play("Alarm", true);
        return;
    }
    if (days->Day() <= DayManager::kTutorialDays) days->SetTutorialStep(kPastTheLessons);
    if (auto* hints = HintPanel::Instance()) hints->HideHint();
    DefensePrepScreen* prep = DefensePrepScreen::Instance();
    if (prep) prep->SetVisible(true);
    if (!prep || !prep->IsVisible()) {
        // No escort to ride: the morning comes instead, as after the report.
        EndNight();
        StartNewDay(true);
    }
}

void GameFlow::NoteNightProblems(std::vector<std::string>& missing) const {
    const auto note = [&missing](bool present, const char* name) {
        if (!present) missing.emplace_back(name);
    };
    const AttackDirector* director = SceneManager::FindObjectOfType<AttackDirector>(true);
    note(director, AttackDirector::kTypeName);
    note(SceneManager::FindObjectOfType<EffectPool>(true), EffectPool::kTypeName);
    note(SceneManager::FindObjectOfType<DefensePrepScreen>(true), DefensePrepScreen::kTypeName);
    note(SceneManager::FindObjectOfType<VictoryPanel>(true), VictoryPanel::kTypeName);
    note(SceneManager::FindObjectOfType<DefeatPanel>(true), DefeatPanel::kTypeName);
    std::string error;
    if (director && !director->Validate(error)) missing.push_back(error);
}

}  // namespace gw
