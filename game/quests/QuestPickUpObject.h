#pragma once
// A quest step completed by using it once: an item to pick up, or a place to use a held item.
// Optionally noisy, and hidden once done.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/IInteractable.h"
#include "game/quests/QuestObject.h"

class QuestPickUpObject : public QuestObject, public IInteractable {
  public:
    static constexpr const char* TypeName = "QuestPickUpObject";
    static void Describe(engine::Fields<QuestPickUpObject>& f);

    /// Registers with the InteractableObject beside it.
    void Start() override;

    /// In progress: completes when the player holds what it needs (with the quest sound and a
    /// noise), else refuses on the goal line. Disabled: shows the current quest's goal line.
    void Interact() override;
    void CancelInteract() override {}
    std::shared_ptr<const engine::Sprite> GetIcon() const override { return InterractionSprite; }
    /// Hides the object and switches its collider off.
    void Disable();

    std::shared_ptr<const engine::Sprite> InterractionSprite;
    bool _makeNoize = true;
    /// The noise shows the ear icon.
    bool _showEar = true;
    bool _disableOnComplete = true;
    float _noizePower = 100;
};
