/*
 * Drives one play of the game scene: Start picks the stored level and activates its goal, the
 * goal's completion callback unlocks the main door, and CompleteLevel records the time, shows the
 * end panel and stops game time. Two stored numbers steer it: the level to start, which Start
 * reads, and the current level, which the record, the reload and the advance go by. Scene changes
 * go through the scene loader when there is one, else straight to the scene manager.
 */
#include "game/level/LevelController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/settings/GameSettings.h"
#include "game/hud/SoundManager.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/PlayerData.h"
#include "game/level/ResumeKeeper.h"
#include "game/level/SceneLoader.h"

void LevelController::Describe(engine::Fields<LevelController>& f) {
    f.Add("Levels", &LevelController::Levels)
        .Add("MainDoorObject", &LevelController::MainDoorObject)
        .Add("_questHint", &LevelController::_questHint)
        .Add("LevelData", &LevelController::LevelData)
        .Add("ExitHinTransform", &LevelController::ExitHinTransform);
}

void LevelController::Start() {
    world().Get<ResumeKeeper>();  // keeps the level's snapshot from now on
    engine::Time::SetTargetFrameRate(GameSettings::Instance().values().frameRateCap);
    int level = PlayerData::GetLevelToStart();
    // A null entry counts as missing too. The fallback to 0 is not checked here: StartLevel checks
    // again and refuses it when the list is empty or its first entry is null.
    if (level < 0 || level >= static_cast<int>(Levels.size()) || !Levels[static_cast<size_t>(level)]) {
        // An old save, a changed level list or a tampered value.
        engine::log::Warn("LevelToStart " + std::to_string(level) + " is not a level of this scene (" +
                          std::to_string(Levels.size()) + " levels); starting level 0");
        level = 0;
    }
    _startMissionTime = engine::Time::unscaledTime();
    StartLevel(level);
}

void LevelController::StartLevel(int level) {
    if (level < 0 || level >= static_cast<int>(Levels.size()) || !Levels[static_cast<size_t>(level)]) {
        engine::log::Warn("Level " + std::to_string(level) + " does not exist");
        return;
    }
    _goal = Levels[static_cast<size_t>(level)];
    _goal->gameObject().SetActive(true);
    // The callback holds a Ref rather than a bare this, so a goal that completes after the
    // controller is gone calls nothing.
    _goal->Initialize([self = engine::Ref<LevelController>(this)] {
        if (self) {
            self->OnGoalComplete();
        }
    });
    SetCurrentLevel(level);
    engine::log::Info("Level started: " + std::to_string(level));
}

int LevelController::CurrentLevel() const {
    return engine::EncryptedPlayerPrefs::GetInt(PlayerData::CurrentLevelKey, 0);
}

void LevelController::SetCurrentLevel(int level) {
    engine::EncryptedPlayerPrefs::SetInt(PlayerData::CurrentLevelKey, level);
    engine::PlayerPrefs::Save();
}

bool LevelController::IsLastLevel() const {
    // With 5 goals, index 2 gives 3 >= 4, false, and advances to 3; index 3 gives 4 >= 4 and leads
    // to the menu, as does index 4.
    return CurrentLevel() + 1 >= static_cast<int>(Levels.size()) - 1;
}

const LevelInformation* LevelController::LevelInfoFor(int level) const {
    // A level information list shorter than the level list loads without a header.
    return LevelData ? LevelData->Find(level) : nullptr;
}

void LevelController::NextLevel() {
    if (IsLastLevel()) {
        ToMainMenu();
        return;
    }
    SetCurrentLevel(CurrentLevel() + 1);
    // CurrentLevel() already returns the new index here. Both keys must move together: Start in
    // the reloaded scene reads the level to start, while ReloadGameScene looks up the loader's
    // level information by the current level.
    engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, CurrentLevel());
    engine::PlayerPrefs::Save();
    ReloadGameScene();
}

// Writes no key: Start reads the level to start again, which leads to the same goal as long as
// nothing has stored another.
void LevelController::Restart() {
    ReloadGameScene();
}

void LevelController::ReloadGameScene() {
    auto& scenes = world().sceneManager();
    engine::Scene* active = scenes.GetActiveScene();
    // The controller's own scene supplies the name when no scene is active.
    const std::string name = active ? active->name() : gameObject().scene().name();
    if (SceneLoader* loader = SceneLoader::Instance.get()) {
        loader->StartLoadScene(name, name, LevelInfoFor(CurrentLevel()));
    } else {
        // Opened without the menu (--scene): no loading panel, a plain reload.
        scenes.LoadSceneAsync(name, engine::LoadSceneMode::Single);
    }
}

void LevelController::ToMainMenu() {
    if (SceneLoader* loader = SceneLoader::Instance.get()) {
        loader->LoadSingleLevel(MenuScene);
    } else {
        world().sceneManager().LoadSceneAsync(MenuScene, engine::LoadSceneMode::Single);
    }
}

// A finished goal does not end the level: the door unlocks and the clock runs on until
// CompleteLevel.
void LevelController::OnGoalComplete() {
    OpenMainDoor();
}

void LevelController::OpenMainDoor() {
    if (MainDoorObject) {
        MainDoorObject->UnlockDoor();
    }
}

void LevelController::ResumeClock(double elapsedSeconds) {
    // Moves the start back instead of keeping an offset: with the clock at 100 and 30 seconds
    // already played, the start becomes 70 and ElapsedTime gives 30. A negative argument counts as
    // 0. Call it after Start, which sets the start time afresh.
    _startMissionTime = engine::Time::unscaledTime() - std::max(0.0, elapsedSeconds);
}

engine::TimeSpan LevelController::ElapsedTime() const {
    const double seconds = engine::Time::unscaledTime() - _startMissionTime;
    return engine::TimeSpan::FromSeconds(seconds > 0 ? seconds : 0);
}

void LevelController::CompleteLevel() {
    if (_levelCompleted) {
        return;
    }
    _levelCompleted = true;
    engine::log::Info("Уровень пройден!");
    EndHintCamera();
    // Must come before the panel is shown, because it sets the _isRecord that ShowPanel is given.
    SetLevelTime();
    if (EndLevelPanel* panel = EndLevelPanel::Instance.get()) {
        // Without a goal or a secrets aggregator the panel gets 0 found of 0.
        QuestAggregator* secrets = _goal ? _goal->Secrets.get() : nullptr;
        panel->ShowPanel(ElapsedTime(), _isRecord, secrets ? secrets->GetCompleteAmount() : 0,
                         secrets ? secrets->GetQuestsAmount() : 0);
    }
    // Stops scaled time only. ElapsedTime reads the unscaled clock and keeps growing, so the panel
    // was given its value above.
    engine::Time::SetTimeScale(0);
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->StopChaseSound();
        sound->PlayBreathSound(false);
    }
}

void LevelController::SetLevelTime() {
    const int level = CurrentLevel();
    const engine::TimeSpan last = PlayerData::GetTimeForLevel(level);
    const engine::TimeSpan current = ElapsedTime();
    engine::log::Info("lastTimeSpan: " + last.ToString());
    engine::log::Info("currentTimeSpan: " + current.ToString());
    // A stored time under one second stands for no time yet, so any result replaces it. With 90
    // seconds stored, 85 is a record, while 95 or another 90 leaves the old time in place.
    if (last.TotalSeconds() < 1 || current < last) {
        PlayerData::SetTimeForLevel(level, current);
        engine::PlayerPrefs::Save();
        _isRecord = true;
    }
}

engine::Transform* LevelController::GetCurrentQuestTransform() const {
    return _goal ? _goal->GetCurrentQuestTransform() : nullptr;
}

engine::Transform* LevelController::GetCurrentQuestCameraTransform() const {
    return _goal ? _goal->GetCurrentQuestCameraTransform() : nullptr;
}

void LevelController::ShowQuestHint() {
    if (_questHint) {
        // Before a goal has been started, both transforms are passed as null.
        _questHint->Show(GetCurrentQuestTransform(), GetCurrentQuestCameraTransform());
    }
}

void LevelController::HideQuestHint() {
    if (_questHint) {
        _questHint->Hide();
    }
}

void LevelController::EndHintCamera() {
    if (_questHint) {
        _questHint->EndHintCamera();
    }
}
