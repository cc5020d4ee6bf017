#pragma once
// The girl: her figure lunges and tilts while its layers shake and fade; 3.4 s later a face
// shows right in front of the player's eyes for about 0.6 s, then the screamer is off for good.

#include <vector>

#include "game/hazards/Screamer.h"

class ScreamerGirl : public Screamer {
  public:
    static constexpr const char* TypeName = "ScreamerGirl";
    static void Describe(engine::Fields<ScreamerGirl>& f);
    /// Seconds the face stays glued to the view.
    static constexpr float HeartAttackTime = 0.6f;

    /// Replaces the plain screamer's step: the girl's chain never times out.
    void Update() override;
    void Appear() override;
    /// Shows the face in front of the player.
    void RunHeartAttack();

    bool heartAttackState() const { return _heartAttackState; }

    std::vector<engine::Ref<engine::GameObject>> Instances;
    engine::Ref<engine::GameObject> MovingPart;
    engine::Ref<engine::GameObject> HeartAttack;

  private:
    void PlaceHeartAttack(const engine::Vector3& from, float ahead, float height);

    bool _heartAttackState = false;
    float _timer = 0;
    std::shared_ptr<const engine::AudioClip> _soundOnHeartAttack;
};
