#pragma once
// A quest made of the quest steps below it in the scene: complete once all of them are. Each
// child completion that does not finish the group shows the group's running count.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "game/quests/QuestObject.h"
#include "game/quests/QuestObserverable.h"

class QuestAggregator : public QuestObject, public QuestObserverable {
  public:
    static constexpr const char* TypeName = "QuestAggregator";
    static void Describe(engine::Fields<QuestAggregator>& f);

    /// Collects the children and starts them in Progress, before any first frame.
    void Awake() override;
    /// Collects the children again (a nested aggregator made after this one joins here).
    void Collect();

    int GetCompleteAmount() const;
    int GetQuestsAmount() const { return static_cast<int>(_quests.size()); }
    /// The description's text followed at once by "completed/total".
    std::string GetDescription() const override;
    /// Forwarded to the unfinished children; the aggregator's own state stays as it is.
    void SetDisabled() override;
    /// Forwarded to the unfinished children; with every child done, the aggregator completes.
    void SetEnable() override;
    /// The first unfinished child's, or the aggregator's own once all are done.
    engine::Transform* GetTransform() const override;
    engine::Transform* GetCameraTransform() const override;
    void OnQuestComplete(QuestObject& questObject) override;

    /// The children in hierarchy order, nested aggregators' children included.
    const std::vector<engine::Ref<QuestObject>>& quests() const { return _quests; }

  protected:
    void AfterInitialize() override;

  private:
    /// The aggregator that the step reports to: the nearest one on its object or above it.
    static const QuestAggregator* NearestAggregator(const QuestObject& quest);
    const QuestObject* FirstUnfinished() const;
    /// With nothing left to do (no children, or all done) the group completes at once.
    void CompleteIfDone(bool notifyAgain);

    std::vector<engine::Ref<QuestObject>> _quests;
    bool _collected = false;
};
