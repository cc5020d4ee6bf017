#pragma once
// The ready-made interactable for props whose use only runs scripted actions (open a chest,
// swing a painting), optionally only while a given item is in hand.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/AmountOfItem.h"
#include "game/interaction/IInteractable.h"

class GeneralInteractionObject : public engine::Component, public IInteractable {
  public:
    static constexpr const char* TypeName = "GeneralInteractionObject";
    static void Describe(engine::Fields<GeneralInteractionObject>& f);

    /// Registers with the InteractableObject on the same object.
    void Start() override;

    /// Appends an action run by each use, after those added before it.
    void AddInteraction(std::function<void()> action);
    void SetEnable(bool value) { _isEnable = value; }
    bool isEnable() const { return _isEnable; }

    /// Runs every action once, in the order added, while enabled and the required item is in hand.
    void Interact() override;
    void CancelInteract() override {}
    /// The use's icon; while the thing cannot be used yet, what is missing over a lock.
    std::shared_ptr<const engine::Sprite> GetIcon() const override;
    /// Marks what the player lacks while the use is off (a key yet to be found); null: a lock alone.
    void SetMissingItem(const std::shared_ptr<const engine::Sprite>& itemIcon);

    /// True without a required item; else the selected stack must have its name and amount.
    bool HasRequiredItem() const;

    std::shared_ptr<const engine::Sprite> InterractionSprite;
    /// Item and count that must be selected in the inventory; no item means none needed.
    /// Only tested: nothing is taken.
    AmountOfItem RequiredItem;

  private:
    std::vector<std::function<void()>> _onInteract;
    std::shared_ptr<const engine::Sprite> _lockedIcon;
    bool _isEnable = true;
};
