#pragma once
// The player: the one entry point through which the game moves, turns, locks, damages, hides
// and kills the player. Owns its look, movement and head bob, built on its first frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"
#include "engine/serial/Template.h"
#include "engine/time/Ease.h"
#include "engine/time/Subscription.h"
#include "game/hazards/BeetleParticles.h"
#include "game/interaction/InteractionScaner.h"
#include "game/interaction/SavePlace.h"
#include "game/player/CameraShake.h"
#include "game/player/CharacterLook.h"
#include "game/player/CharacterMove.h"
#include "game/player/CharacterState.h"
#include "game/player/RoomDetector.h"

class Character : public engine::Component {
  public:
    static constexpr const char* TypeName = "Character";
    /// The player of the loaded scenes, set in Awake; null once it is destroyed.
    static inline engine::WorldInstance<Character> Instance;
    static void Describe(engine::Fields<Character>& f);

    void Awake() override;
    void Start() override;
    /// The per-frame step: the interaction scan, then a player fallen below the world goes
    /// back to the level's start.
    void Update() override;
    /// Tells the trigger enters of a re-enabled collider from walking into a shadow.
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// One frame of move input, each axis in -1..1: x = "Horizontal" (strafe right), z =
    /// "Vertical" (forward); y is unused. The state decides whether it walks.
    void Move(const engine::Vector3& input);
    /// One frame of look input in degrees: x = "Mouse X" (yaw right), y = "Mouse Y" (pitch up),
    /// as the look axes give them (touch-pad drag or mouse delta times the sensitivity).
    void Rotate(const engine::Vector3& input);
    void Interact();
    /// Locks look and movement for `timeInMilliseconds` from the latest call; ignored once dead,
    /// so the death lock holds.
    void Lock(int timeInMilliseconds);
    /// Locks look input for `timeInMilliseconds`; ignored once dead.
    void LockCamera(int timeInMilliseconds);
    /// Locks movement for `timeInMilliseconds`; ignored once dead.
    void LockMovement(int timeInMilliseconds);
    /// Turns to face `targetRotation` (a world-space direction) over `durationTime`
    /// milliseconds, then calls `onComplete`.
    void RotateTo(const engine::Vector3& targetRotation, float durationTime, std::function<void()> onComplete,
                  engine::Ease ease);
    /// Takes `damagePoint` hit points; at none left, or in one-shot mode (hidden), the player
    /// dies. Ignored once dead.
    void ApplyDamage(int damagePoint);
    /// Once only: locks everything and shows the blood, then the death panel after the delay.
    void Death();
    /// Caught (a trap): move input is ignored until Mobilize.
    void Immobilize();
    void Mobilize();
    /// Into a hiding place until ShowUp: move input is ignored, one hit kills, the collider is
    /// off. The body goes to `position` (world space) lowered by half its capsule's height,
    /// facing the Euler angles `rotation` (degrees).
    void Hide(const engine::Vector3& position, const engine::Vector3& rotation, SavePlace* savePlace);
    /// Out of hiding at `position` (world space), walking again.
    void ShowUp(const engine::Vector3& position);
    void EnableCollider();
    void DisableCollider();
    /// Moves the body to the transform's world pose at once.
    void Warp(const engine::Transform& atTransform);
    /// Shows a copy of `item` in the hand, or empties the hand for null.
    void SetHandItem(const std::shared_ptr<const engine::Template>& item);

    ::SavePlace* SavePlace() const { return _savePlace.get(); }
    ::SavePlaceType SavePlaceType() const { return _savePlaceType; }
    Room* CurrentRoom() const { return _roomDetector ? _roomDetector->CurrentRoom() : nullptr; }
    /// The probe that tells the player's room (on the "Room" layer); null when the template has none.
    RoomDetector* roomDetector() const { return _roomDetector.get(); }

    /// Hit points left: 2 from Start; 0 or below once dead.
    int healthPoint() const { return _healthPoint; }
    /// Back to a saved game's hit points (a game resumed after it was killed); ignored once dead.
    void RestoreHealth(int healthPoint) {
        if (!_isDead && healthPoint > 0) _healthPoint = healthPoint;
    }
    /// Set by Death; from then on damage and locks are ignored, so the death lock holds.
    bool isDead() const { return _isDead; }
    /// The move axes would walk the body now: alive, not hidden or trapped, movement not locked.
    bool CanMove() const;
    InteractionScaner* scanner() const { return _scanner.get(); }
    bool isOneShot() const { return _isOneShot; }
    Behaviour::CharacterState* state() const { return _state.get(); }
    CharacterMove* characterMove() const { return _characterMove.get(); }
    CharacterLook* characterLook() const { return _characterLook.get(); }
    engine::Camera* camera() const { return _camera.get(); }
    /// Seconds from death to the death panel.
    float deathPanelDelay() const { return _deathPanelDelay; }
    /// The hand that shows the held item; null when the template has none.
    engine::GameObject* handItem() const { return _handItem.get(); }
    /// The beetles a spider web sets crawling over the view; null when the template has none.
    BeetleParticles* beetles() const { return Beetles.get(); }
    void SetBeetles(BeetleParticles* beetles) { Beetles = beetles; }

  private:
    float _deathPanelDelay = 2.5f;
    engine::Ref<RoomDetector> _roomDetector;
    engine::Ref<engine::GameObject> _handItem;
    engine::Ref<BeetleParticles> Beetles;

    /// Below this height (world y) the player has fallen out of the house.
    static constexpr float WorldBorderY = -1;
    void CheckWorldBorder();
    void SetState(std::unique_ptr<Behaviour::CharacterState> state);
    void SetSavePlaceType(::SavePlaceType type);
    /// The hiding place's own cue (cupboard or bed), by the type stored now.
    void PlaySavePlaceSound();

    std::unique_ptr<CharacterLook> _characterLook;
    std::unique_ptr<CameraShake> _cameraShake;
    std::unique_ptr<CharacterMove> _characterMove;
    std::unique_ptr<InteractionScaner> _scanner;
    std::unique_ptr<Behaviour::CharacterState> _state;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::CapsuleCollider> _collider;
    engine::Ref<engine::Rigidbody> _body;
    int _healthPoint = 0;
    bool _isOneShot = false;
    bool _isDead = false;
    ::SavePlaceType _savePlaceType = ::SavePlaceType::NotSavePlace;
    engine::Subscription _deathPanelTimer;
    engine::Ref<::SavePlace> _savePlace;
    /// Shadow zones the player stands in, so leaving one of two overlapping keeps them hidden.
    int _shadowZones = 0;
    /// Physics steps (counted down in FixedUpdate) whose shadow enters come from the collider
    /// being enabled again, not from walking in.
    int _reenableSteps = 0;
    /// Shadows the collider was re-enabled inside: their leave is not a leave of a counted zone.
    std::vector<engine::Ref<engine::Collider>> _shadowsAtReenable;
};
