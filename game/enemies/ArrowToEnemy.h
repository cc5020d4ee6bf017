#pragma once
// An arrow in the player's view pointing at the monster while it is close behind the player.
// Each state (shown, hidden) holds at least `MinStateTime` seconds.

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/FieldsFwd.h"

class ArrowToEnemy : public engine::Component {
  public:
    static constexpr const char* TypeName = "ArrowToEnemy";
    static constexpr float MinStateTime = 1;
    /// Metres of walking path.
    static constexpr float ActivateDistance = 5;
    static void Describe(engine::Fields<ArrowToEnemy>& f);

    void Start() override;
    void Update() override;

    bool isVisible() const { return _isVisible; }
    /// The arrow's parts, as the HUD template links them.
    void Link(engine::Transform* arrowBody, engine::Transform* character,
              engine::SpriteRenderer* arrowImage) {
        _arrowBody = arrowBody;
        _character = character;
        _arrowImage = arrowImage;
    }
    /// The arrow's picture, as drawn (its opacity is the arrow's fade).
    engine::SpriteRenderer* arrowImage() const { return _arrowImage.get(); }

  private:
    void Show();
    void Hide();

    engine::Ref<engine::Transform> _arrowBody;
    engine::Ref<engine::Transform> _character;
    engine::Ref<engine::SpriteRenderer> _arrowImage;
    bool _isVisible = false;
    float _stateTime = 1;
    bool _linked = false;
};
