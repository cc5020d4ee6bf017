#pragma once
// One level's quest graph: a main sequence done in order, generator parts collected at any
// time, the generator enabled once both are done, and secrets that are only counted. The
// generator's completion opens the exit.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "game/quests/QuestAggregator.h"
#include "game/quests/QuestObject.h"
#include "game/quests/QuestObserverable.h"

class LevelGoal : public engine::Component, public QuestObserverable {
  public:
    static constexpr const char* TypeName = "LevelGoal";
    static void Describe(engine::Fields<LevelGoal>& f);

    /// Sets the level up (the goal's object was just activated, so its aggregators exist);
    /// `onComplete` runs once the generator completes.
    void Initialize(std::function<void()> onComplete);
    void OnQuestComplete(QuestObject& questObject) override;
    /// Shows the current quest's description on the goal line.
    void ShowCurrentQuest();
    /// The exit-open text once completed, else the current quest's description.
    std::string GetCurrentQuestDescription() const;
    /// Where the hint points: the main door once completed, else the current quest.
    engine::Transform* GetCurrentQuestTransform() const;
    /// The hint camera's pose: the level controller's exit pose once completed.
    engine::Transform* GetCurrentQuestCameraTransform() const;
    /// Puts the player at the level's start point, when it has one.
    void WarpPlayer();

    QuestObject* currentQuest() const { return _currentQuest.get(); }
    int currentSequenceIndex() const { return _currentSequenceIndex; }
    bool isCompleted() const { return _isCompleted; }
    const std::vector<engine::Ref<QuestObject>>& mainQuestSequence() const { return _mainQuestSequence; }

    /// Parent whose direct children carry the main-sequence quests, in child order.
    engine::Ref<engine::GameObject> MainSequence;
    engine::Ref<QuestAggregator> GenetatorParts;
    engine::Ref<QuestObject> Generator;
    engine::Ref<QuestAggregator> Secrets;
    engine::Ref<engine::Transform> StartTransform;
    engine::Ref<engine::Transform> EnemyStartTransform;
    /// Deactivated when the level starts.
    std::vector<engine::Ref<engine::GameObject>> ObjectsToDisable;

  private:
    void OnSequenceQuestComplete();
    /// The main sequence is done: the generator when the parts are in, else the parts.
    void AfterMainSequence();
    void MakeCurrentAndEnable(QuestObject* quest);
    bool MainSequenceComplete() const;
    QuestObject* FirstUnfinishedSequenceQuest() const;

    std::vector<engine::Ref<QuestObject>> _mainQuestSequence;
    int _currentSequenceIndex = 0;
    engine::Ref<QuestObject> _currentQuest;
    std::function<void()> _onComplete;
    bool _isCompleted = false;
    std::string _exitIsOpen;
    bool _initializing = false;
};
