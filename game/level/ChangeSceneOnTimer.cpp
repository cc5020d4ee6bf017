#include "game/level/ChangeSceneOnTimer.h"

#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/time/Time.h"

void ChangeSceneOnTimer::Describe(engine::Fields<ChangeSceneOnTimer>& f) {
    f.Add("sceneName", &ChangeSceneOnTimer::sceneName);
}

void ChangeSceneOnTimer::Update() {
    if (_fired) {
        return;
    }
    _timer += engine::Time::deltaTime();
    if (_timer >= TIME_LIMIT) {
        // The scene manager defers a load asked for in an Update to the frame's end.
        _fired = true;
        world().sceneManager().LoadScene(sceneName, engine::LoadSceneMode::Single);
    }
}
