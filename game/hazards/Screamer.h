#pragma once
// A staged jump scare: an ordered chain of trigger volumes along the player's path. Each trigger
// crossed in turn plays a creepy clip; the last one reveals the scare. An attempt under way falls
// back to the first trigger after `_timeToResetTimer` seconds.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"
#include "game/hazards/ScreamerCollider.h"

class Screamer : public engine::Component {
  public:
    static constexpr const char* TypeName = "Screamer";
    static void Describe(engine::Fields<Screamer>& f);
    template <class T>
    static void DescribeScreamer(engine::Fields<T>& f) {
        f.template Add<std::vector<engine::Ref<ScreamerCollider>>>("Colliders", &T::Colliders)
            .template Add<engine::Ref<engine::GameObject>>("BodyRoot", &T::BodyRoot)
            .template Add<float>("Probability", &T::Probability)
            .template Add<engine::Ref<engine::AudioSource>>("audioSource", &T::audioSource)
            .template Add<std::shared_ptr<const engine::AudioClip>>("_soundOnActive", &T::_soundOnActive)
            .template Add<std::vector<std::shared_ptr<const engine::AudioClip>>>("_soundOnColliderEnter",
                                                                                 &T::_soundOnColliderEnter);
    }

    void Start() override { Initialize(); }
    void Update() override;

    /// Links every trigger of the chain back to this screamer.
    void Initialize();
    /// A trigger of the chain saw the player cross it; counts only in order.
    void OnPlayerEnterCollider(ScreamerCollider& collider);
    /// The clip of the trigger expected now, as a one-shot; silent when missing.
    void PlayOnColliderEnterSound();
    /// Reveals the scare.
    virtual void Appear();
    /// Switches the screamer's own object off.
    void Deactivate() { gameObject().SetActive(false); }

    int currentColliderIndex() const { return _currentColliderIndex; }
    float timeToResetTimer() const { return _timeToResetTimer; }

    std::vector<engine::Ref<ScreamerCollider>> Colliders;
    engine::Ref<engine::GameObject> BodyRoot;
    /// Percent chance that the screamer stays in the level for a run.
    float Probability = 30;
    engine::Ref<engine::AudioSource> audioSource;

  protected:
    void PlayClip(const std::shared_ptr<const engine::AudioClip>& clip);

    int _currentColliderIndex = 0;
    /// Seconds of game time the attempt under way has taken.
    float _collisionTimer = 0;
    float _timeToResetTimer = 5;
    std::shared_ptr<const engine::AudioClip> _soundOnActive;
    std::vector<std::shared_ptr<const engine::AudioClip>> _soundOnColliderEnter;
};
