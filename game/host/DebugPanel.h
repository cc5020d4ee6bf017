#pragma once
// Controls of the debug overlay: cameras, house lights, immortality.

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"

class DebugPanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "DebugPanel";
    static void Describe(engine::Fields<DebugPanel>& f);

    void SetMonsterCamera(bool value);
    void SetLight(bool value);
    void SetWindowLight(bool value);
    void SetImmortal();

    engine::Ref<engine::GameObject> lights;
    engine::Ref<engine::GameObject> WindowLights;
    engine::Ref<engine::GameObject> MonsterCamera;
    engine::Ref<engine::GameObject> ObsCamera;
};
