#pragma once
// A room door that opens by itself for whoever walks up and closes `_openedTime` s after the last
// one left. The player opening it makes noise; the monster does not. An open door stands on the
// layer "Room" (the monster sees through it), a closed one on "Default" (it blocks sight).
// The door opens and closes its culling portal with it, so the room behind a shut door is not drawn.
// Its leaf is solid only while shut: a shut or blocked door stops the player, while an open one
// neither shoves anyone as it swings nor walls off the corner it stands in. A blocked door also
// marks its doorway's navigation floor with the blocked-door flag (its NavMeshObstacle), which
// the monster's paths keep out of: it walks the mesh, not into colliders, and would pass it.

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderPortal.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/DisposableSet.h"

namespace Assets::Scripts::Enviroment {

class Door : public engine::Component {
  public:
    static constexpr const char* TypeName = "Door";
    static constexpr const char* OpenA = "OpenA";
    static constexpr const char* OpenB = "OpenB";
    static void Describe(engine::Fields<Door>& f);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// Switches the doorway trigger: a door whose trigger is off cannot be opened.
    void SetDoorEnable(bool value);
    bool isOpen() const { return _isOpen; }
    /// Its doorway trigger is off: it cannot be opened.
    bool isBlocked() const { return _collider && !_collider->enabled(); }
    float noizePower() const { return _noizePower; }

    std::shared_ptr<const engine::AudioClip> OpenClip;
    std::shared_ptr<const engine::AudioClip> CloseClip;

  private:
    void Open(const engine::Transform& opener, bool withNoise);
    void Close();
    void SetLeafSolid(bool value);
    /// The doorway is marked exactly while the door is blocked and shut.
    void UpdateDoorway();

    float _noizePower = 12;
    engine::Ref<engine::Animator> _doorAnimator;
    /// Seconds from a collider leaving the trigger to the door closing.
    float _openedTime = 3;
    bool _isOpen = false;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::Collider> _collider;
    /// Marks the doorway's navigation floor; on the door's object, none is fine.
    engine::Ref<engine::NavMeshObstacle> _doorway;
    /// The leaf's solid colliders (below the door's object), found at creation.
    std::vector<engine::Ref<engine::Collider>> _leafColliders;
    engine::DisposableSet _disposable;
    /// The culling portal the door opens and closes: linked, else the first on the door's object
    /// or below it; none is fine.
    engine::Ref<engine::RenderPortal> _renderPortal;
    engine::DisposableSet _leafShut;  // shuts the portal and the leaf once it has swung shut
};

}  // namespace Assets::Scripts::Enviroment
