#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& r) {
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
    RegisterSpriteLoader();
    RegisterMeshLoader();
    RegisterMaterialLoader();
}

}  // namespace engine
