#pragma once
// A bed or cupboard the player hides in: where the hidden player goes, where the monster
// stands to search it, and the enter / leave icons of the action button.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"
#include "game/interaction/IInteractable.h"
#include "game/interaction/SavePlaceType.h"

class SavePlace : public engine::Component, public IInteractable {
  public:
    template <class T>
    static void DescribeSavePlace(engine::Fields<T>& f) {
        f.template Add<std::shared_ptr<const engine::Sprite>>("_firstActionIcon", &T::_firstActionIcon)
            .template Add<std::shared_ptr<const engine::Sprite>>("_secondActionIcon", &T::_secondActionIcon)
            .template Add<engine::Ref<engine::Transform>>("PositionToHide", &T::PositionToHide)
            .template Add<engine::Ref<engine::Transform>>("PositionToEnemy", &T::PositionToEnemy);
    }

    /// Leaves: the player comes back out where they stood before entering.
    void CancelInteract() override;
    /// The enter icon, or the leave icon while the player is inside.
    std::shared_ptr<const engine::Sprite> GetIcon() const override { return _currentActionIcon; }
    virtual ::SavePlaceType SavePlaceType() const = 0;
    /// Enters: the player hides at PositionToHide.
    void Interact() override = 0;

    /// World position the monster searches from.
    engine::Vector3 PositionForEnemy() const;
    void Initialize() { _currentActionIcon = _firstActionIcon; }

    std::shared_ptr<const engine::Sprite> _firstActionIcon;
    std::shared_ptr<const engine::Sprite> _secondActionIcon;
    engine::Ref<engine::Transform> PositionToHide;
    engine::Ref<engine::Transform> PositionToEnemy;

    /// Where the player stood just before entering (world space).
    const engine::Vector3& lastPosition() const { return _lastPosition; }

  protected:
    void SaveLastPosition();
    void SwitchCurrentIcon();
    /// Both the hide point and the monster point are set.
    bool HasPoints() const;
    /// The first frame of a bed or cupboard: enter icon, then registration with the
    /// InteractableObject, unless a point is missing (logged once; the place stays inert).
    void StartPlace();
    /// The enter press of a bed or cupboard.
    void EnterPlace();

    std::shared_ptr<const engine::Sprite> _currentActionIcon;
    engine::Vector3 _lastPosition{0};
};
