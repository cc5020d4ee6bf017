/*
 * Keeps a sprite renderer in its world's RenderScene list from OnEnable until OnDisable.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    world().Get<RenderScene>().Add(this);
}
void SpriteRenderer::OnDisable() {
    world().Get<RenderScene>().Remove(this);
}

}  // namespace engine
