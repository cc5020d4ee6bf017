#include "game/quests/QuestObject.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "game/host/Terms.h"
#include "game/interaction/Inventory.h"

void QuestObject::Describe(engine::Fields<QuestObject>& f) {
    DescribeQuestObject(f);
}

void QuestObject::SetObserverable(QuestObserverable* observerable) {
    // The observer is a component; the link reads null once it is destroyed.
    _observerable =
        engine::Ref<QuestObserverable>(observerable, dynamic_cast<const engine::Object*>(observerable));
}

void QuestObject::Initialize(QuestObserverable* observerable) {
    SetObserverable(observerable);
    SetState(QuestObjectState::Progress);
    AfterInitialize();
}

void QuestObject::SetEnable() {
    SetState(QuestObjectState::Progress);
}

void QuestObject::SetDisabled() {
    SetState(QuestObjectState::Disabled);
}

void QuestObject::Complete() {
    SetState(QuestObjectState::Complete);
}

void QuestObject::AddOnComplete(std::function<void()> onComplete) {
    if (onComplete) {
        _onQuestComplete.push_back(std::move(onComplete));
    }
}

std::string QuestObject::GetDescription() const {
    return Terms::Get(Description);
}

engine::Transform* QuestObject::GetTransform() const {
    return &transform();
}

engine::Transform* QuestObject::GetCameraTransform() const {
    return _cameraHintTransform.get();
}

bool QuestObject::HasObject() const {
    if (ItemsToRemove.empty()) {
        return true;
    }
    Inventory* inventory = Inventory::Instance.get();
    const AmountOfItem* selected = inventory ? inventory->CurrentActive() : nullptr;
    if (!selected) {
        engine::log::Info("Инвентарь пуст");
        return false;
    }
    const AmountOfItem& needed = ItemsToRemove.front();
    if (!needed.Item) {
        return true;
    }
    return selected->Item && needed.Name() == selected->Name() && selected->Amount >= needed.Amount;
}

void QuestObject::SetState(QuestObjectState value) {
    if (value == _state) {
        return;
    }
    _state = value;
    if (value == QuestObjectState::Complete) {
        OnComplete();
    }
}

void QuestObject::OnComplete() {
    // A step outside the goal's graph has no observer: it still runs its actions and items.
    if (QuestObserverable* observer = Observerable()) {
        observer->OnQuestComplete(*this);
    }
    // An action may add further actions; those wait for the next completion.
    const size_t count = _onQuestComplete.size();
    for (size_t i = 0; i < count && i < _onQuestComplete.size(); ++i) {
        std::function<void()> action = _onQuestComplete[i];
        action();
    }
    ManageObjects();
}

void QuestObject::ManageObjects() {
    Inventory* inventory = Inventory::Instance.get();
    if (!inventory) {
        return;
    }
    // Added before removed, so a step may hand over what the next one takes.
    if (ItemToAdd.Item) {
        inventory->AddObject(ItemToAdd);
    }
    for (const AmountOfItem& entry : ItemsToRemove) {
        if (entry.Item) {
            inventory->RemoveObject(entry);
        }
    }
}
