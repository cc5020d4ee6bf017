#pragma once
// One step of a level's quest chain. The level goal or an aggregator decides when the step is
// active; the step decides when it is done. Completing tells the observer first, then runs the
// completion actions, then moves inventory items.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/AmountOfItem.h"
#include "game/quests/QuestObjectState.h"
#include "game/quests/QuestObjectType.h"
#include "game/quests/QuestObserverable.h"

class QuestObject : public engine::Component {
  public:
    static constexpr const char* TypeName = "QuestObject";
    static void Describe(engine::Fields<QuestObject>& f);
    /// The base fields, for the field tables of the steps built on this one.
    template <class T>
    static void DescribeQuestObject(engine::Fields<T>& f);

    /// Sets the observer, then the state to Progress.
    void Initialize(QuestObserverable* observerable);
    virtual void SetEnable();
    virtual void SetDisabled();
    void Complete();
    bool IsComplete() const { return _state == QuestObjectState::Complete; }
    QuestObjectState State() const { return _state; }
    /// Appended to the completion actions; they run in the order added.
    void AddOnComplete(std::function<void()> onComplete);

    /// The goal-line text of term `Description` in the active language.
    virtual std::string GetDescription() const;
    /// Where the hint marker points.
    virtual engine::Transform* GetTransform() const;
    /// The hint camera's pose for this step, or null for no camera cut.
    virtual engine::Transform* GetCameraTransform() const;
    /// Whether the player holds what this step needs.
    virtual bool HasObject() const;

    QuestObjectType Type = QuestObjectType::Sequence;
    /// Term key of the goal-line text, e.g. "#goal_1_1".
    std::string Description;
    /// Put into the inventory on completion; ignored without an item.
    AmountOfItem ItemToAdd;
    /// Taken from the inventory on completion; the first entry is also what the player must
    /// hold to use the step.
    std::vector<AmountOfItem> ItemsToRemove;
    engine::Ref<engine::Transform> _cameraHintTransform;

  protected:
    virtual void OnComplete();
    /// Runs at the end of Initialize (an aggregator with nothing left to do completes there).
    virtual void AfterInitialize() {}
    /// Back to Progress without any notification, for a step that must complete again.
    void ResetToProgress() { _state = QuestObjectState::Progress; }
    /// Null before Initialize (or once the observer is destroyed).
    QuestObserverable* Observerable() const { return _observerable.get(); }

  private:
    // An aggregator checks who its steps already report to.
    friend class QuestAggregator;
    void SetState(QuestObjectState value);
    void SetObserverable(QuestObserverable* observerable);
    void ManageObjects();

    std::vector<std::function<void()>> _onQuestComplete;
    QuestObjectState _state = QuestObjectState::Disabled;
    engine::Ref<QuestObserverable> _observerable;
};

template <class T>
void QuestObject::DescribeQuestObject(engine::Fields<T>& f) {
    f.template Add<QuestObjectType>("Type", &T::Type)
        .template Add<std::string>("Description", &T::Description)
        .template Add<AmountOfItem>("ItemToAdd", &T::ItemToAdd)
        .template Add<std::vector<AmountOfItem>>("ItemsToRemove", &T::ItemsToRemove)
        .template Add<engine::Ref<engine::Transform>>("_cameraHintTransform", &T::_cameraHintTransform);
}
