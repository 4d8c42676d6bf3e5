// Keys and controller buttons are named in the player's language on the key bindings screen:
// the keys whose names are words ("Left Shift", "Page Up") and the named controller buttons
// ("Back", the d-pad) have a text in every language; letters, digits, function keys and
// signs stay as printed on the key.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/io/Localization.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/KeyBindingsMenu.h"
#include "tests/game/ui/PlayedScene.h"

namespace gw::testing {
namespace {

class KeyNames : public PlayedScene, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Preferences::SetString("Language", GetParam());
        Boot(false);
        ASSERT_EQ(Localization::Locale(), GetParam());
    }
    std::string Shown(const std::string& path) {
        const Text* t = ui::FindText(path);
        return t ? t->text : "(no " + path + ")";
    }
};

/// The table's key for a name made of words ("Left Shift": KEY_LEFT_SHIFT), else empty.
std::string TableKey(const char* prefix, std::string_view name) {
    if (name.size() < 2) return {};
    std::string key = prefix;
    for (char c : name) {
        if (c != ' ' && !std::isalpha(static_cast<unsigned char>(c))) return {};
        key += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

// No key or button falls back to its English name in another language.
TEST_P(KeyNames, EveryKeyAndButtonNamedInWordsHasItsText) {
    for (int k = 0; k < kKeyCodeCount; ++k) {
        const KeyCode key = static_cast<KeyCode>(k);
        const std::string name(KeyCodeName(key));
        const std::string table = TableKey("KEY_", name);
        if (table.empty()) {
            EXPECT_EQ(KeyBindingsMenu::KeyLabel(key), name) << "printed on the key";
        } else {
            EXPECT_TRUE(Localization::Has(table)) << table << " for " << name;
        }
    }
    // The shoulder buttons, triggers and stick presses have short names of their own.
    for (int b = 0; b < kGamepadButtonCount; ++b) {
        const std::string name(GamepadButtonName(static_cast<GamepadButton>(b)));
        const std::string table = TableKey("PAD_", name);
        const std::string label = KeyBindingsMenu::PadLabel(name);
        if (!table.empty() && label == name) {
            EXPECT_TRUE(Localization::Has(table)) << table;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyNames, ::testing::Values("en", "de"));

// The screen as the player opens it from the main menu, in German.
class KeyNamesInGerman : public KeyNames {};

TEST_P(KeyNamesInGerman, TheBindingsScreenNamesTheDefaultKeysAndButtons) {
    ASSERT_TRUE(ui::Click("MainMenu/settingsButton").ok());
    engine->Step(1 / 60.f);
    ASSERT_TRUE(ui::Click("SettingsMenu/keysButton").ok());
    engine->Step(1 / 60.f);
    ASSERT_TRUE(ui::IsReachable(ui::FindControl("KeyBindingsMenu/resetButton")));
    struct Row {
        int row;
        const char *key, *pad;
    };
    // Tablet, jump and run: Tab and Back, Space and A, Left Shift and L3.
    for (const Row& r : {Row{5, "Tab", "Zurück"}, Row{10, "Leertaste", "A"},
                         Row{11, "Umschalt links", "L3"}, Row{0, "E", "X"}}) {
        const std::string at = "KeyBindingsMenu/rows/" + std::to_string(r.row);
        EXPECT_EQ(Shown(at + "/keyButton"), r.key) << at;
        EXPECT_EQ(Shown(at + "/padButton"), r.pad) << at;
    }
    EXPECT_EQ(KeyBindingsMenu::KeyLabel(KeyCode::PageDown), "Bild ab");
    EXPECT_EQ(KeyBindingsMenu::PadLabel("DPadUp"), "Steuerkreuz oben");
    EXPECT_EQ(KeyBindingsMenu::KeyLabel(KeyCode::F11), "F11");
    EXPECT_EQ(KeyBindingsMenu::KeyLabel(KeyCode::KeypadPlus), "[+]");
}

INSTANTIATE_TEST_SUITE_P(German, KeyNamesInGerman, ::testing::Values("de"));

}  // namespace
}  // namespace gw::testing
