#pragma once
// A headless game frame with the interface screens loaded from their real layouts.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/inspection/EquipmentManager.h"
#include "tests/game/core/FrameFixture.h"

namespace gw::testing {

class UiFixture : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        RegisterAudioClip(AudioClip::Silence("UiTestClick", 0.2f));
        RegisterAudioClip(AudioClip::Silence("UiTestTablet", 0.2f));
        audio = CreateObject("AudioManager")->AddComponent<AudioManager>();
        audio->soundTable = {{"ButtonClick", "UiTestClick"}, {"TabletSelect", "UiTestTablet"}};
        GameObject* managers = CreateObject("Managers");
        data = managers->AddComponent<GameDataManager>();
        days = managers->AddComponent<DayManager>();
        data->SetEnabled(false);  // the tests set the day and money themselves
        CreateObject("EquipmentManager")->AddComponent<EquipmentManager>();
    }

    /// Instantiates a layout of data/ui and runs its first frame.
    GameObject* Load(const std::string& layout) {
        GameObject* go = Instantiate("ui/" + layout);
        EXPECT_NE(go, nullptr) << layout;
        return go;
    }

    void Frame() { engine->Step(1.f / 60.f); }

    /// Clicks a control by its path as a finger would; the error message on failure.
    ::testing::AssertionResult Click(const std::string& path) {
        ui::ClickResult r = ui::Click(path);
        if (r.ok()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << r.message;
    }

    void SetDay(int day, int step) {
        days->SetDay(day);
        days->SetTutorialStep(step);
    }

    AudioManager* audio = nullptr;
    GameDataManager* data = nullptr;
    DayManager* days = nullptr;
};

}  // namespace gw::testing
