#pragma once
// A leg-hold trap on the floor. Walking into it snaps it shut: the player is held, bleeds and
// cries out, and the snap is heard by the monster anywhere in the house; the struggle on the
// shared bar frees the player after `_deactivateDuration`. Seen first, it can be disarmed by
// using it and keeping it in view until the bar is full.

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/Subscription.h"
#include "game/hazards/TrapCollider.h"
#include "game/interaction/IFocusable.h"
#include "game/interaction/IInteractable.h"

class ProgressBar;

class Trap : public engine::Component, public IInteractable, public IFocusable {
  public:
    static constexpr const char* TypeName = "Trap";
    static void Describe(engine::Fields<Trap>& f);

    void Start() override;

    /// Starts disarming (the player used the focused trap).
    void Interact() override;
    /// Releasing the action does not stop a disarm.
    void CancelInteract() override {}
    std::shared_ptr<const engine::Sprite> GetIcon() const override { return Icon; }
    void OnFocus() override {}
    /// Looking away cancels a disarm, unless the player is caught.
    void OnFocusLost() override;

    /// The player stepped into the trigger.
    void OnColliderEnter();
    /// Frees the caught player and hides the trap.
    void Untrap();

    bool isActive() const { return _isActive; }
    bool isTrapped() const { return _isTrapped; }
    bool isDeactivating() const { return _isDeactivating; }

    std::shared_ptr<const engine::Sprite> Icon;
    engine::Ref<TrapCollider> TrapColliderObject;

  private:
    void Disarm();
    void PlaySnap();

    engine::Ref<ProgressBar> _progressBar;
    /// Seconds to disarm, and seconds a caught player struggles.
    float _deactivateDuration = 2;
    /// Seconds from disarming until the trap is hidden.
    float _spawnTimeTime = 5;
    bool _isTrapped = false;
    bool _isDeactivating = false;
    engine::Ref<engine::AudioSource> _TrapSound;
    engine::Ref<engine::Animation> _animation;
    bool _isActive = true;
    engine::Subscription _freeTimer;  // frees the player when the bar could not run the struggle
};
