#include "game/host/DebugPanel.h"

#include "game/host/DebugSystem.h"

void DebugPanel::Describe(engine::Fields<DebugPanel>& f) {
    f.Add("lights", &DebugPanel::lights)
        .Add("WindowLights", &DebugPanel::WindowLights)
        .Add("MonsterCamera", &DebugPanel::MonsterCamera)
        .Add("ObsCamera", &DebugPanel::ObsCamera);
}

void DebugPanel::SetMonsterCamera(bool value) {
    if (MonsterCamera) {
        MonsterCamera->SetActive(value);
    }
    if (ObsCamera) {
        ObsCamera->SetActive(!value);
    }
}

void DebugPanel::SetLight(bool value) {
    if (lights) {
        lights->SetActive(value);
    }
}

void DebugPanel::SetWindowLight(bool value) {
    if (WindowLights) {
        WindowLights->SetActive(value);
    }
}

void DebugPanel::SetImmortal() {
    DebugSystem::Instance().Immortal = !DebugSystem::Instance().Immortal;
}
