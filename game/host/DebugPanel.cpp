/*
 * Connects the overlay's switches to the running world. Start first shows the present state on the
 * switches, then attaches one listener to each switch it has, and a change runs the matching Set
 * method. LateUpdate places the monster camera while it is active, and OnDestroy takes the
 * listeners off again. The immortality switch flips a process-wide flag instead of passing its own
 * value, so it must begin in step with that flag.
 */
#include "game/host/DebugPanel.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/serial/Fields.h"
#include "game/host/DebugSettings.h"
#include "game/host/DebugSystem.h"
#include "game/host/TagsAndLayers.h"

void DebugPanel::Describe(engine::Fields<DebugPanel>& f) {
    f.Add("lights", &DebugPanel::lights)
        .Add("WindowLights", &DebugPanel::WindowLights)
        .Add("MonsterCamera", &DebugPanel::MonsterCamera)
        .Add("ObsCamera", &DebugPanel::ObsCamera)
        .Add("MonsterCameraToggle", &DebugPanel::MonsterCameraToggle)
        .Add("LightToggle", &DebugPanel::LightToggle)
        .Add("WindowLightToggle", &DebugPanel::WindowLightToggle)
        .Add("ImmortalToggle", &DebugPanel::ImmortalToggle)
        .Add("_followOffset", &DebugPanel::_followOffset);
}

void DebugPanel::Start() {
    if (!world().Get<DebugSettings>().panelShown) {
        // Leaving here registers no listener, so OnDestroy later has nothing to undo.
        gameObject().SetActive(false);
        return;
    }
    // The switches show what is true now; showing it is not a change.
    if (MonsterCameraToggle) {
        MonsterCameraToggle->SetIsOnWithoutNotify(MonsterCamera && MonsterCamera->activeSelf());
    }
    if (LightToggle) {
        LightToggle->SetIsOnWithoutNotify(!lights || lights->activeSelf());
    }
    if (WindowLightToggle) {
        WindowLightToggle->SetIsOnWithoutNotify(!WindowLights || WindowLights->activeSelf());
    }
    if (ImmortalToggle) {
        // The flag lives as long as the process, so it can already be true when a new level's
        // panel starts.
        ImmortalToggle->SetIsOnWithoutNotify(DebugSystem::Instance().Immortal);
    }
    Listen(MonsterCameraToggle.get(), &DebugPanel::SetMonsterCamera);
    Listen(LightToggle.get(), &DebugPanel::SetLight);
    Listen(WindowLightToggle.get(), &DebugPanel::SetWindowLight);
    if (ImmortalToggle) {
        engine::Ref<DebugPanel> self(this);
        _listeners[_listenerCount++] = {ImmortalToggle,
                                        ImmortalToggle->onValueChanged.AddListener([self](bool) {
                                            if (DebugPanel* p = self.get()) {
                                                p->SetImmortal();
                                            }
                                        })};
    }
}

void DebugPanel::Listen(engine::Toggle* toggle, void (DebugPanel::*action)(bool)) {
    if (!toggle) {
        return;
    }
    // The listener holds a Ref instead of a bare pointer, so a change that arrives after the panel
    // is gone does nothing.
    engine::Ref<DebugPanel> self(this);
    // The four slots serve four switches: three are filled here and one by Start for immortality.
    // A fifth switch needs a larger array, since the index is not checked.
    _listeners[_listenerCount++] = {engine::Ref<engine::Toggle>(toggle),
                                    toggle->onValueChanged.AddListener([self, action](bool on) {
                                        if (DebugPanel* p = self.get()) {
                                            (p->*action)(on);
                                        }
                                    })};
}

void DebugPanel::OnDestroy() {
    for (int i = 0; i < _listenerCount; ++i) {
        // A toggle may be gone before the panel; its Ref then reads null and there is nothing to
        // detach from.
        if (engine::Toggle* t = _listeners[i].toggle.get()) {
            t->onValueChanged.RemoveListener(_listeners[i].id);
        }
    }
    _listenerCount = 0;
}

void DebugPanel::LateUpdate() {
    if (!MonsterCamera || !MonsterCamera->activeInHierarchy()) {
        return;
    }
    engine::GameObject* monster = world().FindWithTag(TagsAndLayers::EnemyTag);
    if (!monster) {
        return;
    }
    const engine::Transform& m = monster->transform();
    const engine::Vector3 eye = m.TransformPoint(_followOffset);
    engine::Transform& cam = MonsterCamera->transform();
    cam.SetPosition(eye);
    // Aims at a point 1.2 above the monster's origin and 1.5 ahead of it. For an unrotated,
    // unscaled monster at the origin with forward along +z, the eye is at (0, 2.6, -2.2) and the
    // target at (0, 1.2, 1.5), so the view tilts down over its head.
    cam.LookAt(m.position() + engine::Vector3{0, 1.2f, 0} + m.forward() * 1.5f);
}

void DebugPanel::SetMonsterCamera(bool value) {
    // Only one view is drawn: the player's camera gives way while the monster's is on.
    if (value && !ObsCamera) {
        if (engine::Camera* main = engine::Camera::Main(world());
            main && (!MonsterCamera || &main->gameObject() != MonsterCamera.get())) {
            // Remembered once; switching back then reactivates this same object.
            ObsCamera = &main->gameObject();
        }
    }
    if (MonsterCamera) {
        MonsterCamera->SetActive(value);
    }
    if (ObsCamera) {
        ObsCamera->SetActive(!value);
    }
}

void DebugPanel::SwitchLightsNamed(bool windows, bool value) {
    // A house whose lamps live in each room has no one object to switch: the lights go by name.
    for (engine::Light* light : world().FindObjectsOfType<engine::Light>(true)) {
        // Comparing the match with `windows` serves both cases: with false, a light on "Lamp" is
        // switched (false == false) and one on "Moonlight" is skipped (true == false); with true
        // it is the other way round.
        if ((light->gameObject().name() == WindowLightName) == windows) {
            light->SetEnabled(value);
        }
    }
}

void DebugPanel::SetLight(bool value) {
    if (lights) {
        lights->SetActive(value);
    } else {
        SwitchLightsNamed(false, value);
    }
}

void DebugPanel::SetWindowLight(bool value) {
    if (WindowLights) {
        WindowLights->SetActive(value);
    } else {
        SwitchLightsNamed(true, value);
    }
}

void DebugPanel::SetImmortal() {
    DebugSystem::Instance().Immortal = !DebugSystem::Instance().Immortal;
}
