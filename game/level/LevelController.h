#pragma once
// Runs one level of the game scene from start to end: starts the stored level's goal, opens
// the exit door when the goal completes, records the best time when the door is used, and
// moves on, restarts or leaves by asking the scene loader. The access point through which
// other components reach the current goal and the quest hint.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/TimeSpan.h"
#include "game/level/LevelDataUI.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/MainDoorObject.h"
#include "game/quests/QuestHint.h"

class LevelController : public engine::Component {
  public:
    static constexpr const char* TypeName = "LevelController";
    static inline engine::WorldInstance<LevelController> Instance;
    static void Describe(engine::Fields<LevelController>& f);
    static constexpr const char* MenuScene = "Menu";

    void Awake() override { Instance = this; }
    /// Starts the level stored under "LevelToStart" (level 0 when that is not in the list).
    void Start() override;

    /// Activates and initializes goal `level`; an index outside the list is refused.
    void StartLevel(int level);
    /// The next level, or the menu after the last one that advances.
    void NextLevel();
    /// Reloads the game scene with the same level, from scratch.
    void Restart();
    void ToMainMenu();
    void OnGoalComplete();
    void OpenMainDoor();
    /// Records the time and shows the end panel; runs once per load.
    void CompleteLevel();
    /// True for the last two goals of the list: the last one is reached only from the level
    /// selection.
    bool IsLastLevel() const;
    /// The goal being played; null before the first frame.
    LevelGoal* GetCurrentLevelGoal() const { return _goal.get(); }
    engine::Transform* GetCurrentQuestTransform() const;
    engine::Transform* GetCurrentQuestCameraTransform() const;
    void ShowQuestHint();
    void HideQuestHint();
    /// Ends the hint's camera cut at once (the player died, the level ended).
    void EndHintCamera();

    /// The stored "CurrentLevel" (default 0).
    int CurrentLevel() const;
    /// Stores "CurrentLevel" and saves the store at once.
    void SetCurrentLevel(int level);
    /// Time since the controller's first frame on the monotonic clock (pauses included), never
    /// negative.
    engine::TimeSpan ElapsedTime() const;
    /// Sets the clock as if the level had run `elapsedSeconds` already (a resumed game).
    void ResumeClock(double elapsedSeconds);
    bool isRecord() const { return _isRecord; }
    bool isLevelCompleted() const { return _levelCompleted; }

    std::vector<engine::Ref<LevelGoal>> Levels;
    engine::Ref<::MainDoorObject> MainDoorObject;
    engine::Ref<QuestHint> _questHint;
    std::shared_ptr<const LevelDataUI> LevelData;
    /// Hint-camera pose once the exit is open.
    engine::Ref<engine::Transform> ExitHinTransform;

  private:
    /// The best-time rule: a first, faster or replaced-sub-second time is a record.
    void SetLevelTime();
    const LevelInformation* LevelInfoFor(int level) const;
    void ReloadGameScene();

    engine::Ref<LevelGoal> _goal;
    /// Seconds on the world's unscaled clock at the first frame.
    double _startMissionTime = 0;
    bool _isRecord = false;
    bool _levelCompleted = false;
};
