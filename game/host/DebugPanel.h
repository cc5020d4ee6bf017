#pragma once
// Controls of the debug overlay: cameras, house lights, immortality. The overlay hides itself on
// its first frame unless the run asked for it (`--debug`).

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/Toggle.h"

class DebugPanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "DebugPanel";
    static void Describe(engine::Fields<DebugPanel>& f);

    void Start() override;
    void OnDestroy() override;
    /// Keeps the monster camera behind the monster's head while it is on.
    void LateUpdate() override;

    /// Activates `MonsterCamera` when `value`, and `ObsCamera` exactly when not. Without an
    /// `ObsCamera` of its own the panel takes the view it replaced (the player's camera).
    void SetMonsterCamera(bool value);
    /// Without `lights`: every light but the window lights. Without `WindowLights`: every light
    /// on an object named `WindowLightName`.
    void SetLight(bool value);
    void SetWindowLight(bool value);
    void SetImmortal();

    engine::Ref<engine::GameObject> lights;
    engine::Ref<engine::GameObject> WindowLights;
    engine::Ref<engine::GameObject> MonsterCamera;
    engine::Ref<engine::GameObject> ObsCamera;

    /// The overlay's switches; each may be missing.
    engine::Ref<engine::Toggle> MonsterCameraToggle;
    engine::Ref<engine::Toggle> LightToggle;
    engine::Ref<engine::Toggle> WindowLightToggle;
    engine::Ref<engine::Toggle> ImmortalToggle;

    /// The name the house gives the light falling in through a window.
    static constexpr const char* WindowLightName = "Moonlight";

    /// Where the monster camera sits, in the monster's frame (world units).
    engine::Vector3 _followOffset{0, 2.6f, -2.2f};

  private:
    void Listen(engine::Toggle* toggle, void (DebugPanel::*action)(bool));
    void SwitchLightsNamed(bool windows, bool value);

    struct Listener {
        engine::Ref<engine::Toggle> toggle;
        int id = 0;
    };
    Listener _listeners[4];
    int _listenerCount = 0;
};
