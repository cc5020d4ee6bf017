#pragma once
// Shows where the current quest is: a screen marker for 25 s, the player's view turned toward
// it, and (when the quest has a camera pose) a 3 s cut to the hint camera. The hint button
// then cools down for 30 s. The cut gives the view back at the first heartbeat: a monster coming
// closer matters more than the spot it shows.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/DisposableSet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/enemies/HeartbeatController.h"
#include "game/quests/PlaceUiElementAtWorldPosition.h"

class QuestHint : public engine::Component {
  public:
    static constexpr const char* TypeName = "QuestHint";
    static void Describe(engine::Fields<QuestHint>& f);

    void Start() override;
    void Update() override;

    /// Runs the hint for `target`; `cameraTransform` (may be null) is the hint camera's pose.
    void Show(engine::Transform* target, engine::Transform* cameraTransform);
    /// Removes the marker and drops its pending timeout.
    void Hide();
    /// The 3 s cut to the hint camera (nothing without a camera pose).
    void ShowHintCamera();
    /// Ends a running camera cut at once (death, level end); nothing when none runs.
    void EndHintCamera();
    bool isCameraCut() const { return _cameraCutActive; }
    /// Seconds of game time until the hint button is ready again; 0 when it is.
    float cooldownLeft() const;
    /// Picks up a cooldown that had `secondsLeft` to run when the game was killed.
    void ResumeCooldown(float secondsLeft);

    /// Seconds the marker stays, game time.
    float _showTime = 25;
    /// Seconds the hint button stays unusable after a hint, game time.
    float _cooldown = 30;
    engine::Ref<engine::Button> _hintButton;
    /// Filled image on the hint button: the cooldown's progress, 0 to 1.
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<PlaceUiElementAtWorldPosition> _uiMarker;
    /// Inactive except during a camera cut.
    engine::Ref<engine::GameObject> _hintCamera;

  private:
    void StartCooldown();
    /// The button waits `seconds`, its fill running on from where that leaves it.
    void RunCooldown(float seconds);
    engine::GameObject* CharacterCamera();

    engine::Ref<engine::Transform> _cameraTransform;
    /// The pending marker timeout.
    engine::DisposableSet _disposable;
    /// The running camera cut's end; owned here so a new cut or the hint's end cancels it.
    engine::DisposableSet _cameraCut;
    bool _cameraCutActive = false;
    /// The HUD's heartbeat, found on the first frame; none is fine.
    engine::Ref<HeartbeatController> _heartbeat;
    int _beatsAtCut = 0;
    double _cooldownEnds = 0;  // game time
    engine::Ref<engine::GameObject> _characterCamera;
};
