/*
 * Keeps the light listed in its world's RenderScene from OnEnable until OnDisable.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Light::OnEnable() {
    world().Get<RenderScene>().Add(this);
}
void Light::OnDisable() {
    world().Get<RenderScene>().Remove(this);
}

}  // namespace engine
