/*
 * Samples once per Update what a player could perceive: HUD fades, chase music, inventory row,
 * action button, hint marker and monsters in the camera's view. Begin looks up the scene objects
 * and clears the remembered levels, so it has to run before the first Update for a level. Update
 * then compares each fading value with the one from the previous call, and rebuilds the list of
 * seen monsters from nothing. The results stay in members until the next Update overwrites them.
 */
#include "autoplay/Senses.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/ArrowToEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HeartbeatController.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/SoundManager.h"
#include "game/input/ControlView.h"
#include "game/interaction/InventorySlot.h"
#include "game/interaction/InventoryUI.h"
#include "game/quests/PlaceUiElementAtWorldPosition.h"
#include "game/quests/QuestHint.h"

namespace autoplay {

namespace {
// The heart's tint at its reddest, green channel (white is 1).
constexpr float kRedGreen = 25.0f / 255.0f;
// Height of a monster's chest above its feet, where the eyes look for it, metres.
constexpr float kChest = 1.2f;
// Whether something fading between 0 and 1 is on its way in (or in): rising, or full.
bool ComingIn(float now, float before) {
    // A partial value held steady does not count: 0.4 after 0.4 is false, 0.4 after 0.3 is true,
    // and 1.0 after 1.0 is true. The small margin keeps rounding noise from passing for a rise.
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
    // Whether a monster is active is checked at each Update, not here, so one switched on later is
    // noticed without another Begin.
    for (Enemy* monster : world.FindObjectsOfType<Enemy>(true)) {
        _monsters.emplace_back(monster);
    }
    _hint = world.FindObjectOfType<QuestHint>(true);
    _row = nullptr;
    _lights.clear();
    for (engine::Light* light : world.FindObjectsOfType<engine::Light>(true)) {
        _lights.emplace_back(light);
    }
    // With the previous levels at zero, anything already visible at the first Update counts as
    // rising.
    _heartAlpha = _arrowAlpha = _chaseVolume = 0;
    _heartShown = _arrowShown = _chaseMusic = false;
    _seen.clear();
}

void Senses::Update(engine::World& world) {
    // The HUD.
    const float heartAlpha = _heartIcon ? _heartIcon->color.a : 0;
    // Compare before storing: once _heartAlpha takes the new value, the rise can no longer be
    // seen. The arrow and the music below keep the same order.
    _heartShown = heartAlpha > 0 && ComingIn(heartAlpha, _heartAlpha);
    _heartAlpha = heartAlpha;
    if (_heartIcon) {
        // Maps green from white to reddest onto 0 to 1: green 140/255 gives (115/255) / (230/255)
        // = 0.5. Without an icon the last value stays.
        _redness = std::clamp((1 - _heartIcon->color.g) / (1 - kRedGreen), 0.0f, 1.0f);
    }
    const float arrowAlpha = _arrow ? _arrow->color.a : 0;
    _arrowShown = arrowAlpha > 0 && ComingIn(arrowAlpha, _arrowAlpha);
    _arrowAlpha = arrowAlpha;
    MainGamePanel* panel = MainGamePanel::Instance.get();
    _earAlpha = panel && panel->EarImage ? panel->EarImage->color.a : 0;
    _goal = panel && panel->GoalText ? panel->GoalText->text : std::string();
    ReadInventory();
    ReadButtons();

    // The music.
    if (!_chase && SoundManager::Instance) {
        _chase = SoundManager::Instance->_chaseAudioSource.get();
    }
    const float volume = _chase && _chase->isPlaying() ? _chase->volume() : 0;
    // Dividing by the full volume lets ComingIn recognise "full" at any setting: 0.5 of 0.5
    // becomes 1. The lower bound prevents division by zero.
    const float full = std::max(SoundManager::Instance ? SoundManager::Instance->_chaseVolume : 1.0f, 1e-3f);
    _chaseMusic = volume > 0 && ComingIn(volume / full, _chaseVolume / full);
    _chaseVolume = volume;

    // The camera.
    _seen.clear();
    engine::Camera* eye = engine::Camera::Main(world);
    // The list is already empty here, so without a camera no monster counts as seen.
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
        // Height is left out, so a monster on another floor can be near by this measure; the
        // viewport and line tests below still have to pass.
        const float distance = glm::length(engine::Vector3(chest.x - from.x, 0, chest.z - from.z));
        if (distance > FarSight) {
            continue;
        }
        const engine::Vector3 v = eye->WorldToViewportPoint(chest);
        // A point behind the camera can still project into the 0 to 1 square, hence the test on
        // depth.
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) {
            continue;
        }
        // Up close a monster is noticed even in the dark; farther off its chest must be lit.
        if (distance > NearSight && !Lit(chest)) {
            continue;
        }
        // Walls and shut doors hide it.
        if (engine::Physics::Linecast(from, chest, engine::LayerMask::GetMask({"Default", "Wall"}),
                                      engine::QueryTriggerInteraction::Ignore)) {
            continue;
        }
        // Records the feet, although visibility was judged at the chest.
        _seen.push_back({feet, distance});
    }
}

void Senses::ReadInventory() {
    if (!_row) {
        _row = InventoryUI::Instance.get();
    }
    _slots.clear();
    if (!_row || !_row->Container) {
        return;
    }
    for (engine::Transform* child : _row->Container->children()) {
        const auto* slot = child->gameObject().GetComponent<InventorySlot>();
        if (!slot || !slot->item() || !slot->item()->Item || child->gameObject().IsDestroyed() ||
            !child->gameObject().activeInHierarchy()) {
            continue;
        }
        Slot seen;
        seen.item = slot->item()->Name();
        const std::string count = slot->_amountText ? slot->_amountText->text : std::string();
        // An empty label means one item, "3" gives 3, and text that does not start with a number
        // parses as 0 and is raised to 1.
        seen.amount = count.empty() ? 1 : std::max(1, std::atoi(count.c_str()));
        _slots.push_back(std::move(seen));
    }
}

void Senses::ReadButtons() {
    const ControlView* controls = ControlView::Instance.get();
    const engine::Button* action = controls ? controls->buttonAction() : nullptr;
    const auto* icon = action ? action->gameObject().GetComponent<engine::Image>() : nullptr;
    // A button faded to half or less counts as hidden, and its icon name is then left empty.
    _actionShown = action && action->gameObject().activeInHierarchy() && icon && icon->color.a > 0.5f;
    _actionIcon = _actionShown && icon->sprite ? icon->sprite->name : std::string();
    const PlaceUiElementAtWorldPosition* marker = _hint ? _hint->_uiMarker.get() : nullptr;
    const auto* markerImage = marker ? marker->gameObject().GetComponent<engine::Image>() : nullptr;
    _hintShown =
        marker && marker->gameObject().activeInHierarchy() && markerImage && markerImage->color.a > 0.5f;
    if (const auto* rect = marker ? marker->gameObject().GetComponent<engine::RectTransform>() : nullptr) {
        // Updated even while the marker is hidden, and kept when there is none, so it means
        // something only together with _hintShown.
        _hintAt = rect->worldRect().center();
    }
}

// Judges by range alone: walls between the light and the point play no part, and a directional
// light reaches everywhere.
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
