#pragma once
// Who a quest step tells when it completes: an aggregator or the level goal.

class QuestObject;

class QuestObserverable {
  public:
    virtual ~QuestObserverable() = default;
    /// Runs inside the step's completion, before the step's own completion actions.
    virtual void OnQuestComplete(QuestObject& questObject) = 0;
};
