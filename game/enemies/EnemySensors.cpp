/*
 * Answers whether the monster sees the player or hears a noise. ScanForTarget reads the walking
 * distance cached in the navigation, so that must be refreshed earlier in the frame, then tests
 * the cone and casts a line from eye to target. IsHearing instead has the navigation measure a
 * path to the noise, which replaces the navigation's last measurement.
 */
#include "game/enemies/EnemySensors.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/host/TagsAndLayers.h"

namespace Assets::Scripts::Enemies {

namespace {
// Physics queries never hit this built-in layer.
constexpr int kIgnoreRaycastLayer = 2;

// Collects the layers to leave out as bits, then inverts them. The ignored layer 2 contributes 1
// << 2 = 4.
int SightMask() {
    std::uint32_t unseen = 1u << kIgnoreRaycastLayer;
    for (const char* name :
         {TagsAndLayers::SliderLayer, TagsAndLayers::RoomLayer, TagsAndLayers::GhostLayer}) {
        const int layer = engine::LayerMask::NameToLayer(name);
        // An unknown layer name gives a negative index, which must not be used as a shift count.
        if (layer >= 0) {
            unseen |= 1u << layer;
        }
    }
    return static_cast<int>(~unseen);
}
}  // namespace

EnemySensors::EnemySensors(engine::Transform* transform, engine::Transform* headTransform,
                           engine::Transform* targetTransform, const EnemyData& data,
                           EnemyNavigation& navigation)
    : _transform(transform),
      _headTransform(headTransform),
      _targetTransform(targetTransform),
      _data(data),
      _navigation(navigation),
      _layerMask(SightMask()) {}

bool EnemySensors::ScanForTarget() const {
    const engine::Transform* target = _targetTransform.get();
    const engine::Transform* eye = _headTransform.get();
    if (!target || !eye) {
        return false;
    }
    // Written as a negated "less than" so that a NaN distance also counts as out of range.
    if (!(_navigation.GetDistanceToPlayer() < _data.VisionDistanse)) {
        return false;
    }
    const engine::Vector3 from = eye->position();
    const engine::Vector3 to = target->position();
    const engine::Vector3 toTarget = to - from;
    const engine::Vector3 forward = eye->forward();
    // A target at the eye itself, or a degenerate eye, has no direction: not in the cone.
    if (glm::dot(toTarget, toTarget) < 1e-12f || glm::dot(forward, forward) < 1e-12f) {
        return false;
    }
    // Both vectors are normalized, so the dot product is the cosine of the angle between them.
    // With VisionConus 0.2 the half-angle is about 78°: a target 60° off gives 0.5 and passes, one
    // at 84° gives about 0.1 and fails.
    if (!(glm::dot(glm::normalize(toTarget), glm::normalize(forward)) > _data.VisionConus)) {
        return false;
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(from, to, hit, static_cast<std::uint32_t>(_layerMask),
                                   engine::QueryTriggerInteraction::Collide)) {
        return false;
    }
    // Sight needs a hit on a collider tagged as the player; a line that meets nothing has already
    // returned false.
    return hit.collider && hit.collider->CompareTag(TagsAndLayers::PlayerTag);
}

bool EnemySensors::IsHearing(const engine::Vector3& position, float noizePower) const {
    const float d = _navigation.GetDistanceToPosition(position);
    // With sensitivity 0.5 and power 10, a noise is heard at less than 5 m of walking path.
    return d < _data.HearingSensitivity * noizePower;
}

}  // namespace Assets::Scripts::Enemies
