#pragma once
// Decides when each tutorial panel shows: turn, walk, the goal, then using things, the heart,
// the ear and hiding as they first come up, and the hint 30 s after the key quest. Lives for one
// level, owned by the tutorial panel; `Instance` is null while no tutorial panel exists.

#include <vector>

#include "engine/core/WorldInstance.h"

#include "game/tutorial/TutorialStep.h"

class TutorialPanel;

class TutorialHelper {
  public:
    /// The tutorial of the level running now, or null; callers skip a missing one.
    static inline engine::WorldInstance<TutorialHelper> Instance;
    /// Seconds of game time from the first walk to the goal's panel.
    static constexpr double TargetQuestDelay = 3;

    /// Starts the tutorial (shows the turn panel) unless it is stored as completed.
    TutorialHelper(std::vector<TutorialStep>& steps, TutorialPanel& tutorialPanel);
    ~TutorialHelper();
    TutorialHelper(const TutorialHelper&) = delete;
    TutorialHelper& operator=(const TutorialHelper&) = delete;

    void OnCharacterRotate();
    void OnCharacterMove();
    void ShowTargetQuest();
    void OnInteractionShown();
    void OnHeartShown();
    void OnEarShown();
    void OnHide();
    /// Shows the hint panel and stores the tutorial as completed.
    void ShowTutorialHint();
    void SetStep(TutorialStep& /*step*/) {}

    bool IsEnabled() const { return _enabled; }

  private:
    TutorialStep* GetStepByType(TutorialType type);
    /// Shows the step's panel, with its button, once per level.
    void ShowOnce(TutorialType type);
    void EndTutorial();

    TutorialStep* _currentStep = nullptr;
    std::vector<TutorialStep>& _tutorialSteps;
    TutorialPanel& _tutorialPanel;
    bool _enabled = false;
};
