#include "autoplay/Senses.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/enemies/ArrowToEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HeartbeatController.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/SoundManager.h"

namespace autoplay {

namespace {
// The heart's tint at its reddest, green channel (white is 1).
constexpr float kRedGreen = 25.0f / 255.0f;
// Height of a monster's chest above its feet, where the eyes look for it, metres.
constexpr float kChest = 1.2f;
// Whether something fading between 0 and 1 is on its way in (or in): rising, or full.
bool ComingIn(float now, float before) {
    return now >= 0.999f || (now > before + 1e-5f);
}
}  // namespace

void Senses::Begin(engine::World& world) {
    if (auto* heart = world.FindObjectOfType<HeartbeatController>()) {
        _heartIcon = const_cast<engine::Image*>(heart->heartIcon());
        _heartNear = heart->ClosestDistance;
        _heartFar = heart->FarestDistance;
    }
    if (auto* arrow = world.FindObjectOfType<ArrowToEnemy>()) {
        _arrow = arrow->arrowImage();
    }
    _monsters.clear();
    for (Enemy* monster : world.FindObjectsOfType<Enemy>(true)) {
        _monsters.emplace_back(monster);
    }
    _lights.clear();
    for (engine::Light* light : world.FindObjectsOfType<engine::Light>(true)) {
        _lights.emplace_back(light);
    }
    _heartAlpha = _arrowAlpha = _chaseVolume = 0;
    _heartShown = _arrowShown = _chaseMusic = false;
    _seen.clear();
}

void Senses::Update(engine::World& world) {
    // The HUD.
    const float heartAlpha = _heartIcon ? _heartIcon->color.a : 0;
    _heartShown = heartAlpha > 0 && ComingIn(heartAlpha, _heartAlpha);
    _heartAlpha = heartAlpha;
    if (_heartIcon) {
        _redness = std::clamp((1 - _heartIcon->color.g) / (1 - kRedGreen), 0.0f, 1.0f);
    }
    const float arrowAlpha = _arrow ? _arrow->color.a : 0;
    _arrowShown = arrowAlpha > 0 && ComingIn(arrowAlpha, _arrowAlpha);
    _arrowAlpha = arrowAlpha;
    MainGamePanel* panel = MainGamePanel::Instance.get();
    _earAlpha = panel && panel->EarImage ? panel->EarImage->color.a : 0;

    // The music.
    if (!_chase && SoundManager::Instance) {
        _chase = SoundManager::Instance->_chaseAudioSource.get();
    }
    const float volume = _chase && _chase->isPlaying() ? _chase->volume() : 0;
    const float full = std::max(SoundManager::Instance ? SoundManager::Instance->_chaseVolume : 1.0f, 1e-3f);
    _chaseMusic = volume > 0 && ComingIn(volume / full, _chaseVolume / full);
    _chaseVolume = volume;

    // The camera.
    _seen.clear();
    engine::Camera* eye = engine::Camera::Main(world);
    if (!eye) {
        return;
    }
    const engine::Vector3 from = eye->transform().position();
    for (const auto& ref : _monsters) {
        const Enemy* monster = ref.get();
        if (!monster || !monster->gameObject().activeInHierarchy()) {
            continue;
        }
        const engine::Vector3 feet = monster->transform().position();
        const engine::Vector3 chest = feet + engine::Vector3(0, kChest, 0);
        const float distance = glm::length(engine::Vector3(chest.x - from.x, 0, chest.z - from.z));
        if (distance > FarSight) {
            continue;
        }
        const engine::Vector3 v = eye->WorldToViewportPoint(chest);
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) {
            continue;
        }
        if (distance > NearSight && !Lit(chest)) {
            continue;
        }
        // Walls and shut doors hide it.
        if (engine::Physics::Linecast(from, chest, engine::LayerMask::GetMask({"Default", "Wall"}),
                                      engine::QueryTriggerInteraction::Ignore)) {
            continue;
        }
        _seen.push_back({feet, distance});
    }
}

bool Senses::Lit(const engine::Vector3& p) const {
    for (const auto& ref : _lights) {
        const engine::Light* light = ref.get();
        if (!light || !light->enabled() || !light->gameObject().activeInHierarchy() ||
            light->intensity <= 0.05f) {
            continue;
        }
        if (light->type == engine::LightType::Directional ||
            glm::distance(light->transform().position(), p) < light->range) {
            return true;
        }
    }
    return false;
}

}  // namespace autoplay
