#pragma once
// The exit door shared by every level of the scene: locked (red light, blocker) until the
// level controller unlocks it; using it unlocked completes the level.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/IInteractable.h"

class MainDoorObject : public engine::Component, public IInteractable {
  public:
    static constexpr const char* TypeName = "MainDoorObject";
    static void Describe(engine::Fields<MainDoorObject>& f);

    void Start() override;

    void Interact();
    void CancelInteract() {}
    /// The open icon once unlocked, else the closed one.
    std::shared_ptr<const engine::Sprite> GetIcon() const {
        return _isUnlocked ? OpenDoorSprite : ClosedDoorSprite;
    }
    /// Unlocked for the rest of the scene's life.
    void UnlockDoor();
    bool isUnlocked() const { return _isUnlocked; }

    std::shared_ptr<const engine::Sprite> OpenDoorSprite;
    std::shared_ptr<const engine::Sprite> ClosedDoorSprite;
    engine::Ref<engine::GameObject> RedLight;
    engine::Ref<engine::GameObject> GreenLight;
    engine::Ref<engine::GameObject> Blocker;

  private:
    bool _isUnlocked = false;
};
