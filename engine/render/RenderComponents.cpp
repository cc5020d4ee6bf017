/*
 * Registers the render components and their asset loaders. Only the component types go into r; the
 * mesh and material loaders go into the AssetRegistry singleton, so they are not tied to the
 * registry passed in.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPortal.h"
#include "engine/render/RenderRoom.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& r) {
    r.Register<Camera>();
    r.Register<Light>();
    r.Register<MeshRenderer>();
    r.Register<SpriteRenderer>();
    r.Register<ParticleSystem>();
    r.Register<RenderRoom>();
    r.Register<RenderPortal>();
    RegisterSpriteLoader();
    RegisterMeshLoader();
    RegisterMaterialLoader();
}

}  // namespace engine
