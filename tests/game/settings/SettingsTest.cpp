/*
 * Checks that settings survive a restart, are brought into range when loaded, and act at once on
 * language, sound, input and frame rate. GameSettings is the centre: a test hands it a whole
 * SettingsValues through Set, then reads the result from the systems it drives. Tests about saved
 * values open a second world on the same temporary folder. The last two tests work the settings
 * panel with keys and with a tap and read the change back from GameSettings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/store/Preferences.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/host/LocalizedText.h"
#include "game/host/Terms.h"
#include "game/input/InputSystem.h"
#include "game/level/PlayerOptions.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsPanel.h"
#include "support/PlayerWorld.h"
#include "support/TempDir.h"

using engine::TouchPhase;
using InputSpace::InputSystem;
using InputSpace::InputType;

namespace {

// A value that was not saved is noticed only if it differs from the default, and one outside its
// range would come back changed. Keep both in mind when adding a setting here.
SettingsValues Unusual() {
    SettingsValues v;
    v.touchLookX = 2.5f;
    v.touchLookY = 0.5f;
    v.mouseLookX = 0.75f;
    v.mouseLookY = 1.75f;
    v.invertY = true;
    v.musicVolume = 0.3f;
    v.effectsVolume = 0.6f;
    v.language = "ru";
    v.input = InputChoice::Keyboard;
    v.quality = QualityChoice::Medium;
    v.frameRateCap = 30;
    v.captions = false;
    v.captionsMonster = false;
    v.captionsEnvironment = false;
    v.captionsPlayer = false;
    v.captionThreshold = 0.5f;
    v.scares = ScareLevel::Reduced;
    v.mirroredTouch = true;
    v.textSize = 1.4f;
    v.captionBackground = 0.2f;
    v.resume = false;
    v.debrief = false;
    v.haptics = false;
    return v;
}

}  // namespace

TEST(Settings, RoundTripThroughTheStoreFile) {
    test::TempDir dir;
    {
        // The inner block closes the first world before the second one opens, so the values
        // compared below can only come from the folder on disk.
        engine::World world({1, STILLHOUSE_CONTENT_DIR, dir.path().string()});
        world.Get<GameSettings>().Set(Unusual());
    }
    engine::World again({1, STILLHOUSE_CONTENT_DIR, dir.path().string()});
    EXPECT_EQ(again.Get<GameSettings>().values(), Unusual());
    // The level reads the same switches.
    EXPECT_FALSE(PlayerOptions::IsResumeOn());
    EXPECT_FALSE(PlayerOptions::IsDebriefOn());
    EXPECT_FALSE(PlayerOptions::IsHapticsOn());
}

TEST(Settings, StoredValuesOutOfRangeComeBackInRange) {
    test::TempDir dir;
    {
        engine::World world({1, "", dir.path().string()});
        // Writes straight to the store under the raw keys, past GameSettings, so the bad values
        // really reach the file and the correction has to happen on loading.
        auto& store = world.Get<engine::Preferences>().store();
        store.SetFloat("Settings.TouchLookX", 40);
        store.SetFloat("Settings.MusicVolume", -3);
        store.SetInt("Settings.Input", 9);
        store.SetInt("Settings.FrameRateCap", 144);
        store.SetString("Settings.Language", "xx");
        store.SetString("Settings.TextSize", "big");  // wrong type: the default
        world.Get<engine::Preferences>().Save();
    }
    engine::World world({1, "", dir.path().string()});
    const SettingsValues& v = world.Get<GameSettings>().values();
    // Volumes and look factors stop at the nearest limit: 40 becomes 3 and -3 becomes 0. An
    // unknown input choice falls back to Auto, and an unknown language to the empty string.
    EXPECT_FLOAT_EQ(v.touchLookX, 3);
    EXPECT_FLOAT_EQ(v.musicVolume, 0);
    EXPECT_EQ(v.input, InputChoice::Auto);
    EXPECT_EQ(v.frameRateCap, 60);
    EXPECT_EQ(v.language, "");
    EXPECT_FLOAT_EQ(v.textSize, 1);
}

TEST(Settings, PhoneDefaultsYieldToStoredChoices) {
    test::TempDir dir;
    engine::World world({1, "", dir.path().string()});
    auto& settings = world.Get<GameSettings>();
    settings.SetPhone(true);
    EXPECT_EQ(settings.values().frameRateCap, 30);
    EXPECT_GT(settings.values().textSize, 1);
    SettingsValues v = settings.values();
    v.frameRateCap = 60;
    settings.Set(v);
    // The phone's 30 frames are only a default, so a second call must not replace the stored 60.
    settings.SetPhone(true);  // a restart on the phone
    EXPECT_EQ(settings.values().frameRateCap, 60);
    EXPECT_EQ(world.clock().targetFrameRate, 60);
    // Reset returns to the phone's defaults, not the general ones, so the cap is 30 again.
    settings.Reset();
    EXPECT_EQ(settings.values().frameRateCap, 30);
}

TEST(Settings, LanguageVolumesAndInputApplyAtOnce) {
    test::TempDir dir;
    engine::World world({1, STILLHOUSE_CONTENT_DIR, dir.path().string()});
    world.Get<engine::Localization>().SetLanguage("en");
    engine::GameObject* label = world.CreateGameObject("Label");
    auto* text = label->AddComponent<engine::Text>();
    auto* localized = label->AddComponent<LocalizedText>();
    localized->Term = Terms::Resume;
    localized->Refresh();
    engine::GameObject* speakers = world.CreateGameObject("Speakers");
    auto* music = speakers->AddComponent<engine::AudioSource>();
    music->SetMusic(true);
    auto* effects = world.CreateGameObject("Effects")->AddComponent<engine::AudioSource>();
    EXPECT_EQ(text->text, "Resume");

    // No step follows, so the label, the volumes and the input type must all change within Set.
    world.Get<GameSettings>().Set(Unusual());
    EXPECT_EQ(text->text, "Продолжить") << "a label already shown reads in the new language";
    auto& audio = world.Get<engine::AudioSystem>();
    // The argument selects the group: true is music, false is everything else.
    EXPECT_FLOAT_EQ(audio.groupVolume(true), 0.3f);
    EXPECT_FLOAT_EQ(audio.groupVolume(false), 0.6f);
    music->Play();
    effects->Play();
    EXPECT_TRUE(music->music());
    EXPECT_EQ(world.Get<InputSystem>().forcedInputType(), InputType::Standalone);

    // The command line's language holds for the run.
    world.Get<engine::Localization>().SetLanguage("en");
    world.Get<GameSettings>().FixLanguageForRun(true);
    // The stored language is still "ru" from Unusual(), so without the hold Apply would switch
    // back to it.
    world.Get<GameSettings>().Apply();
    EXPECT_EQ(world.Get<engine::Localization>().language(), "en");
    SettingsValues v = world.Get<GameSettings>().values();
    // Only the volume changes and the language stays as stored, so this does not count as the
    // player choosing one.
    v.musicVolume = 1;
    world.Get<GameSettings>().Set(v);
    EXPECT_EQ(world.Get<engine::Localization>().language(), "en");
    // ... until the player picks one in the panel.
    v.language = "en";
    // The values already say "ru", so setting that again would be no change. Going to "en" first
    // is a real choice and ends the hold, and the following "ru" then takes effect.
    world.Get<GameSettings>().Set(v);
    v.language = "ru";
    world.Get<GameSettings>().Set(v);
    EXPECT_EQ(world.Get<engine::Localization>().language(), "ru");
}

// The same drag and the same mouse motion, once with the default settings and once with others:
// the look axes scale by the chosen factors, and invert flips the vertical one.
TEST(Settings, SensitivityScalesTouchAndMouseLook) {
    struct Look {
        float x, y;
    };
    const auto touchLook = [](const SettingsValues* settings) {
        // A new world for each run keeps the pointer and the settings of one measurement out of
        // the next.
        PlayerWorld w;
        if (settings) GameSettings::Instance().Set(*settings);
        auto& input = InputSystem::Instance();
        w.Touch(1, TouchPhase::Began, {1000, 300});
        w.Touch(1, TouchPhase::Moved, {1020, 320});  // past the drag threshold
        w.Touch(1, TouchPhase::Moved, {1030, 330});
        // Read while the finger is still down, before the Ended touch finishes the drag.
        Look look{input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")};
        w.Touch(1, TouchPhase::Ended, {1030, 330});
        return look;
    };
    const auto mouseLook = [](const SettingsValues* settings) {
        PlayerWorld w(InputType::Standalone);
        if (settings) GameSettings::Instance().Set(*settings);
        auto& state = w.world->Get<engine::InputState>();
        state.SetCursorVisible(false);
        state.InjectMouseMotion({12, -8});
        w.Step();
        return Look{InputSystem::Instance().GetAxis("Mouse X"), InputSystem::Instance().GetAxis("Mouse Y")};
    };
    SettingsValues chosen = Unusual();
    chosen.input = InputChoice::Auto;  // the level's own controls stay
    chosen.mirroredTouch = false;      // the pad stays under the finger
    // Dividing by the default run cancels the engine's own scale and leaves the chosen factors:
    // 2.5 across and, with invert on, -0.5 upwards. The non-zero checks come first because both
    // values are divisors.
    const Look touch0 = touchLook(nullptr), touch1 = touchLook(&chosen);
    ASSERT_NE(touch0.x, 0);
    ASSERT_NE(touch0.y, 0);
    EXPECT_NEAR(touch1.x / touch0.x, chosen.touchLookX, 1e-4f);
    EXPECT_NEAR(touch1.y / touch0.y, -chosen.touchLookY, 1e-4f);
    const Look mouse0 = mouseLook(nullptr), mouse1 = mouseLook(&chosen);
    ASSERT_NE(mouse0.x, 0);
    ASSERT_NE(mouse0.y, 0);
    EXPECT_NEAR(mouse1.x / mouse0.x, chosen.mouseLookX, 1e-4f);
    EXPECT_NEAR(mouse1.y / mouse0.y, -chosen.mouseLookY, 1e-4f);
}

TEST(SettingsPanel, KeysAloneMoveChangeAndClose) {
    PlayerWorld w;
    int closed = 0;
    SettingsPanel* panel = SettingsPanel::Open([&] { ++closed; });
    ASSERT_NE(panel, nullptr);
    auto& keys = w.world->Get<engine::InputState>();
    // The key is held for one step and released for another, so that pressing the same key twice
    // counts as two presses.
    const auto press = [&](const char* key) {
        keys.InjectKey(key, true);
        w.Step();
        keys.InjectKey(key, false);
        w.Step();
    };
    // The focus starts on row 0: down goes to 1, tab to 2 and up back to 1.
    press("down");
    press("tab");
    press("up");
    EXPECT_EQ(panel->focused(), 1);  // touch look, up and down
    // One press is worth 0.25: from 1 to 1.25 and 1.5, then left returns to 1.25.
    press("right");
    press("right");
    EXPECT_FLOAT_EQ(GameSettings::Instance().values().touchLookY, 1.5f);
    press("left");
    EXPECT_FLOAT_EQ(GameSettings::Instance().values().touchLookY, 1.25f);
    EXPECT_EQ(panel->rowValue(1)->text, "×1.25");
    // From row 1 to 0, then past the top. Back sits after the last row, so its index equals
    // rowCount().
    press("up");
    press("up");  // wraps round to Back
    EXPECT_EQ(panel->focused(), panel->rowCount());
    press("return");
    EXPECT_EQ(closed, 1);
    // The panel counts as closed only after a further step, though the callback has already run.
    w.Step();
    EXPECT_FALSE(SettingsPanel::IsOpen());

    SettingsPanel::Open();
    press("escape");
    w.Step();
    EXPECT_FALSE(SettingsPanel::IsOpen());
}

TEST(SettingsPanel, ATapStepsTheRowForwardAndTheFrameRateApplies) {
    PlayerWorld w;
    SettingsPanel* panel = SettingsPanel::Open();
    int row = -1;
    const auto rows = SettingsPanel::Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The row is found by its term, so reordering the panel does not break the test. Wrapping
        // it in std::string compares the text and not the pointers.
        if (std::string(rows[i].term) == Terms::SettingsFrameRate) row = static_cast<int>(i);
    }
    ASSERT_GE(row, 0);
    // The button's rectangle is read only after the new panel has run a frame.
    w.Step();
    const engine::Vector2 at =
        panel->rowButton(row)->gameObject().GetComponent<engine::RectTransform>()->worldRect().center();
    w.Touch(0, TouchPhase::Began, at);
    w.Touch(0, TouchPhase::Ended, at);
    // The tap must reach all three places: the stored value, the clock that paces the game and the
    // text in the row.
    EXPECT_EQ(GameSettings::Instance().values().frameRateCap, 30);
    EXPECT_EQ(w.world->clock().targetFrameRate, 30);
    EXPECT_EQ(panel->rowValue(row)->text, "30");
}
